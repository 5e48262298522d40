#include "library/effect_library.h"

#include "library/library_folders.h"
#include "library/library_names.h"
#include "library/library_texts.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/text_files.h"

namespace velmo {

EffectLibrary::EffectLibrary(const ProgramFolder& folder) : root_(effectRoot(folder)) {}

std::string EffectLibrary::categoryFolder(std::string_view name) const {
    return pathJoin(root_, name);
}

std::vector<std::string> EffectLibrary::categories() const {
    return listFolderNames(root_);
}

bool EffectLibrary::hasCategory(std::string_view name) const {
    return checkItemName(name).ok() && FolderExists(categoryFolder(name));
}

PlainItemFolder EffectLibrary::snippets(std::string_view category) const {
    return PlainItemFolder(categoryFolder(category), "特效", library_texts::kSnippetDeleteQuestion);
}

Result<std::string> EffectLibrary::preview(std::string_view category, std::string_view text) const {
    if (Status s = checkItemName(category); !s) return s.error();
    const std::string scratch = pathJoin(categoryFolder(category), kScratchFolderName);
    if (Status s = createFolders(scratch); !s) return s.error();
    const std::string page = pathJoin(scratch, kPreviewPageName);
    if (Status s = WriteTextFile(page, text); !s) return s.error();
    return page;
}

LibraryOutcome EffectLibrary::addCategory(std::string_view name, Frontend& frontend) const {
    const std::string_view trimmed = trimSpaces(name);
    if (trimmed.empty()) return LibraryOutcome::Unchanged;
    if (Status s = checkNewItemName(trimmed); !s) return refuseInput(frontend, s.error().message);
    if (FileExists(categoryFolder(trimmed)))
        return refuseInput(frontend, "已有同名的文件: “" + std::string(trimmed) + "”");
    if (Status s = createFolders(pathJoin(categoryFolder(trimmed), kScratchFolderName)); !s)
        return reportLibraryFailure(frontend, s.error().message);
    return LibraryOutcome::Done;
}

LibraryOutcome EffectLibrary::removeCategory(std::string_view name, Frontend& frontend) const {
    if (!hasCategory(name)) return refuseInput(frontend, "找不到特效类别: “" + std::string(name) + "”");
    if (!frontend.confirm(std::string(library_texts::kCategoryDeleteQuestion) + "\r\n\r\n" + std::string(name),
                          MessageIcon::Exclamation))
        return LibraryOutcome::Declined;
    const std::string folder = categoryFolder(name);
    const std::string scratch = pathJoin(folder, kScratchFolderName);
    ignoreFailure(removeFolderFiles(folder));
    ignoreFailure(removeFolderFiles(scratch));
    ignoreFailure(removeEmptyFolder(scratch));
    ignoreFailure(removeEmptyFolder(folder));
    return LibraryOutcome::Done;
}

}  // namespace velmo
