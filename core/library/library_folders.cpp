#include "library/library_folders.h"

#include <unistd.h>

#include <cerrno>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "text/utf8.h"

namespace velmo {

std::string_view templateKindName(TemplateKind kind) {
    return kind == TemplateKind::Text ? "Text" : "Image";
}

std::string templateFolder(const ProgramFolder& folder, TemplateKind kind) {
    return pathJoin(folder.path("template"), templateKindName(kind));
}

std::string styleSheetFolder(const ProgramFolder& folder) {
    return folder.path("css");
}

std::string effectRoot(const ProgramFolder& folder) {
    return folder.path("code");
}

std::optional<std::string> companionFolderOf(std::string_view kindFolder, std::string_view templateName) {
    if (utf8Length(templateName) < 2) return std::nullopt;
    const std::string path = withoutLastCharacter(pathJoin(kindFolder, templateName));
    const std::string name = GetLastPart(path);
    if (name == kScratchFolderName || name == kPreviewInputFolderName || name == "." || name == "..")
        return std::nullopt;
    return path;
}

Status copyFolderFiles(std::string_view from, std::string_view to) {
    for (const std::string& name : listFileNames(from))
        if (Status s = copyFileReplacing(pathJoin(from, name), pathJoin(to, name)); !s) return s;
    return {};
}

Status removeEmptyFolder(std::string_view folder) {
    if (::rmdir(std::string(folder).c_str()) != 0 && errno != ENOENT) return errorFromErrno(errno, folder);
    return {};
}

}  // namespace velmo
