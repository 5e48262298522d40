#pragma once
// The hand-off files between the main program and a helper program, in the program folder's res/:
// code page 936 with CR LF. The main program writes them before it starts the helper; the helper reads
// them and deletes them at once.

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "settings/program_folder.h"

namespace velmo {

namespace handoff_files {
inline constexpr const char* kList = "res/tarnex.qrz";        // the documents, one full path a line, then an empty line
inline constexpr const char* kTarget = "res/quibvelmo.qrz";   // the save folder (the merger: its parameter)
inline constexpr const char* kLock = "res/handoff.lock";      // held while a hand-off waits for its helper
}  // namespace handoff_files

// Writes the target file (the save folder) and, when there are documents, the list file.
Status writeTargetFile(const ProgramFolder& folder, const std::string& saveFolder);
Status writeListFile(const ProgramFolder& folder, const std::vector<std::string>& documents);

struct HandOffJob {
    std::vector<std::string> documents;  // every line of the list file that is not blank, untrimmed
    std::string target;                  // the first line of the target file, trimmed
};

// The helper's side: reads both files and deletes them. nullopt, and nothing deleted, when either is
// missing.
std::optional<HandOffJob> takeHandOffJob(const ProgramFolder& folder);

}  // namespace velmo
