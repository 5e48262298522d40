#pragma once
// mul2html: web pages and Word, Excel and PowerPoint documents are handed to a helper program, which
// converts them into the result folder; the main program waits until no helper runs any more.

#include <optional>
#include <string>
#include <vector>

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
    Busy,             // another hand-off still waits for its helper; nothing was written
    Failed,           // a hand-off file could not be written or the helper not started; the user was told
    Cancelled,        // the user cancelled the wait; the helper was ended and the user told
};

// Writes the hand-off files, starts the helper chosen by type, Office marker and method (handing it the
// program folder in VELMO_HOME) and waits for it through the front end. One hand-off at a time: a second
// one, from this program or another, is refused while the first waits.
Mul2htmlOutcome mul2html(const ProgramFolder& folder, const OfficeHandOff& handOff, const HelperPlace& place,
                         Frontend& frontend);

inline constexpr const char* kHandOffStatus =
    "转换中,请稍侯...(若出错,请勾中或取消“公共转换设置”中 office 2000)";

}  // namespace velmo
