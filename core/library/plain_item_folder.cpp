#include "library/plain_item_folder.h"

#include "library/library_names.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/text_files.h"

namespace velmo {

PlainItemFolder::PlainItemFolder(std::string folder, std::string_view itemLabel, std::string_view deleteQuestion)
    : folder_(std::move(folder)), itemLabel_(itemLabel), deleteQuestion_(deleteQuestion) {}

std::string PlainItemFolder::pathOf(std::string_view name) const {
    return pathJoin(folder_, name);
}

bool PlainItemFolder::exists(std::string_view name) const {
    return checkItemName(name).ok() && FileExists(pathOf(name));
}

std::vector<std::string> PlainItemFolder::names() const {
    return listFileNames(folder_);
}

std::string PlainItemFolder::load(std::string_view name) const {
    return exists(name) ? ReadAllLines(pathOf(name)) : std::string();
}

LibraryOutcome PlainItemFolder::missing(std::string_view name, Frontend& frontend) const {
    return refuseInput(frontend, "找不到" + itemLabel_ + ": “" + std::string(name) + "”");
}

LibraryOutcome PlainItemFolder::write(std::string_view name, std::string_view text, Frontend& frontend) const {
    if (Status s = checkNewItemName(name); !s) return refuseInput(frontend, s.error().message);
    if (FolderExists(pathOf(name))) return refuseInput(frontend, "已有同名的文件夹: “" + std::string(name) + "”");
    if (Status s = createFolders(folder_); !s) return reportLibraryFailure(frontend, s.error().message);
    if (Status s = WriteTextFile(pathOf(name), text); !s) return reportLibraryFailure(frontend, s.error().message);
    return LibraryOutcome::Done;
}

LibraryOutcome PlainItemFolder::save(std::string_view name, std::string_view text, Frontend& frontend) const {
    const std::string_view trimmed = trimSpaces(name);
    if (isBlank(text) || trimmed.empty()) return LibraryOutcome::Unchanged;
    return write(trimmed, text, frontend);
}

LibraryOutcome PlainItemFolder::rename(std::string_view oldName, std::string_view newName, std::string_view text,
                                       Frontend& frontend) const {
    const std::string_view trimmed = trimSpaces(newName);
    // Writing the new file and then deleting the old one would, for the same name, lose the item.
    if (trimmed.empty() || trimmed == oldName) return LibraryOutcome::Unchanged;
    if (!exists(oldName)) return missing(oldName, frontend);
    if (const LibraryOutcome written = write(trimmed, text, frontend); written != LibraryOutcome::Done) return written;
    if (Status s = removeFileIfExists(pathOf(oldName)); !s) return reportLibraryFailure(frontend, s.error().message);
    return LibraryOutcome::Done;
}

LibraryOutcome PlainItemFolder::remove(std::string_view name, Frontend& frontend) const {
    if (!exists(name)) return missing(name, frontend);
    if (!frontend.confirm(deleteQuestion_ + "\r\n\r\n" + std::string(name), MessageIcon::Exclamation))
        return LibraryOutcome::Declined;
    if (Status s = removeFileIfExists(pathOf(name)); !s) return reportLibraryFailure(frontend, s.error().message);
    return LibraryOutcome::Done;
}

}  // namespace velmo
