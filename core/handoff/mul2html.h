#pragma once
// mul2html: web pages and Word, Excel and PowerPoint documents are handed to a helper program, which
// converts them into the result folder; the main program waits until the helper, and every program
// the helper started, has ended.

#include <optional>
#include <string>
#include <vector>

#include "engine/save_folder_claim.h"
#include "frontend.h"
#include "settings/program_folder.h"

namespace velmo {

struct OfficeHandOff {
    int converType = 0;               // 3 web page, 4 Word, 5 Excel, 6 PowerPoint
    int webMethod = 2;                // web pages: 1 "方式一" (large files) or 2 "方式二"
    std::string saveFolder;           // the text of the save-folder box
    std::vector<std::string> documents;  // full paths of the selected entries, in list order
    // The Office generation for this hand-off only; unset: as the Office marker says.
    std::optional<bool> laterOfficeHelpers;
};

struct HelperPlace {
    std::string programDirectory;  // where the helper programs are: beside the main program
    bool openResult = true;        // false: the helper opens neither the result folder nor the e-book
};

enum class Mul2htmlOutcome {
    Completed,        // no helper runs any more: "处理完毕！"
    NothingSelected,  // the message asked the user to select files
    Busy,             // another hand-off still waits for its helper, or another run holds the save
                      // folder; nothing was written or deleted
    Failed,           // a hand-off file could not be written or the helper not started; the user was told
    Cancelled,        // the user cancelled the wait; the helper was ended and the user told
};

// Claims the save folder, writes the hand-off files, empties the result folder, starts the helper chosen
// by type, Office marker and method (handing it the program folder in VELMO_HOME) and waits for it
// through the front end. One hand-off at a time: a second one, from this program or another, is refused
// while the first waits, and so is any hand-off into a save folder another run holds.
Mul2htmlOutcome mul2html(const ProgramFolder& folder, const OfficeHandOff& handOff, const HelperPlace& place,
                         Frontend& frontend);

// The same hand-off into a save folder the caller has claimed: a step of an e-book build.
Mul2htmlOutcome mul2html(const ProgramFolder& folder, const OfficeHandOff& handOff, const HelperPlace& place,
                         Frontend& frontend, const SaveFolderClaim& claimed);

inline constexpr const char* kHandOffStatus =
    "转换中,请稍侯...(若出错,请勾中或取消“公共转换设置”中 office 2000)";

}  // namespace velmo
