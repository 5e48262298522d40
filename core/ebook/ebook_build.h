#pragma once
// The main window's "生成电子书": the selected files become one compiled e-book in the save folder.

#include <functional>
#include <string>
#include <vector>

#include "common/result.h"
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
    // Hands Word, Excel and PowerPoint documents to the helper programs, which build the e-book.
    std::function<Status(int converType)> officeHandoff;
};

struct EbookReport {
    bool built = false;
    std::string book;        // where the e-book is (or would have been)
    std::string keptPages;   // the converted pages, kept when the e-book could not be compiled
    Status status;           // the failure, already shown to the user
};

EbookReport buildEbook(const ProgramFolder& folder, const ConversionSettings& settings,
                       const std::vector<std::string>& files, Frontend& frontend, EbookTools& tools);

}  // namespace velmo
