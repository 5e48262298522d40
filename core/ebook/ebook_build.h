#pragma once
// The main window's "生成电子书": the selected files become one compiled e-book in the save folder.

#include <functional>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/save_folder_claim.h"
#include "frontend.h"
#include "platform/chm_compiler.h"
#include "platform/chm_viewer.h"
#include "platform/desktop.h"
#include "settings/conversion_settings.h"
#include "settings/program_folder.h"

namespace velmo {

struct EbookTools {
    ChmCompiler& compiler;
    ChmViewer& viewer;
    Desktop& desktop;
    // Hands Word, Excel and PowerPoint documents to the helper programs, which build the e-book in the
    // save folder the build has claimed.
    std::function<Status(int converType, const SaveFolderClaim& claimed)> officeHandoff;
};

struct EbookReport {
    bool built = false;
    std::string book;        // where the e-book is (or would have been)
    std::string keptPages;   // the converted pages, kept when the e-book could not be compiled
    Status status;           // the failure, already shown to the user
};

// Claims the save folder for the whole build (a build into a folder another run holds is refused),
// converts or takes the files and compiles them into save folder + "VelmoResult.chm". The first failure
// of any step is what the user is told; a conversion run that passed over pages makes no e-book.
EbookReport buildEbook(const ProgramFolder& folder, const ConversionSettings& settings,
                       const std::vector<std::string>& files, Frontend& frontend, EbookTools& tools);

}  // namespace velmo
