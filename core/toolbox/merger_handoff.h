#pragma once
// The main program's side of the document merger: the job is written into hand-off files in the
// program folder's res/ folder and the merger program is started; it reads them and does the work.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend.h"
#include "settings/program_folder.h"

namespace velmo {

namespace merger_files {
inline constexpr const char* kJobList = "res/tarnex.qrz";         // the documents, one per line
inline constexpr const char* kParameter = "res/quibvelmo.qrz";    // merged document's name, or the format
inline constexpr const char* kSaveFolder = "res/quibvelmo1.qrz";  // convert mode: where the results go
}  // namespace merger_files

// The merged document's name from the save dialog: cut at the first NUL, trimmed, ".doc" appended
// unless it ends in ".txt", ".htm", ".rtf", ".doc", ".xml" or ".html" (letter case counts). nullopt
// when nothing was chosen.
std::optional<std::string> mergedDocumentName(std::string_view chosen);

// "quibjfxp" when the Office marker says the later helpers, else "quibjf".
std::string mergerProgramName(const ProgramFolder& folder);

enum class MergerMode { Merge, Convert };

struct MergerJob {
    std::vector<std::string> documents;  // full paths, in the order added
    MergerMode mode = MergerMode::Convert;
    std::string mergedName;      // merge mode: full name of the merged document
    std::string format = "txt";  // convert mode: txt, htm, rtf, doc or xml
    std::string saveFolder;      // convert mode
};

enum class HandOffOutcome { NothingToDo, Refused, Started, Failed };

// Writes the hand-off files and starts the merger program found in programDirectory (the folder of
// this system's programs), handing it the program folder in VELMO_HOME, and returns without waiting.
// Merge mode without a name: a warning, after the list file is written. A hand-off file that cannot
// be written or a program that cannot be started ends the run with an error message.
HandOffOutcome handOffToMerger(const ProgramFolder& folder, std::string_view programDirectory, const MergerJob& job,
                               Frontend& frontend);

}  // namespace velmo
