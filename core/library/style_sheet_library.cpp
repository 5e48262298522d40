#include "library/style_sheet_library.h"

#include "library/library_folders.h"
#include "library/library_texts.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/text_files.h"

namespace velmo {

StyleSheetLibrary::StyleSheetLibrary(const ProgramFolder& folder)
    : PlainItemFolder(styleSheetFolder(folder), "样式表", library_texts::kStyleSheetDeleteQuestion) {}

Result<std::string> StyleSheetLibrary::preview(std::string_view text) const {
    const std::string scratch = pathJoin(folder(), kScratchFolderName);
    if (Status s = createFolders(scratch); !s) return s.error();
    if (Status s = WriteTextFile(pathJoin(scratch, "test.css"), text); !s) return s.error();
    return pathJoin(scratch, kPreviewPageName);
}

}  // namespace velmo
