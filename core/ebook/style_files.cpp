#include "ebook/style_files.h"

#include "ebook/project_writer.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"

namespace velmo {
namespace {

constexpr const char* kResourceExtensions[] = {".jpg", ".gif", ".css", ".js", ".htm"};

// Copies a file when it exists; a missing style file is passed over.
Status copyIfPresent(const std::string& from, const std::string& to) {
    if (!FileExists(from)) return {};
    return copyFileReplacing(from, to);
}

template <class F>
void forEachNumberedName(const char* prefix, F&& f) {
    for (int n = 1; n <= 9; ++n)
        for (const char* ext : kResourceExtensions) f(std::string(prefix) + std::to_string(n) + ext);
}

}  // namespace

Status SetEbookStyle(const ProgramFolder& folder, std::string_view style) {
    const std::string source = pathJoin(folder.path("res/ebook"), style);
    const std::string target = folder.path("res/tarnexres");
    Status first = createFolders(target);
    for (const std::string& name : listFileNames(target))
        keepFirstFailure(first, removeFileIfExists(pathJoin(target, name)));
    keepFirstFailure(first, copyIfPresent(pathJoin(source, kWelcomePageName), pathJoin(target, kWelcomePageName)));
    forEachNumberedName("qrzebookfj", [&](const std::string& name) {
        keepFirstFailure(first, copyIfPresent(pathJoin(source, name), pathJoin(target, name)));
    });
    return first;
}

Status CopyStyleFiles(const ProgramFolder& folder, std::string_view projectFolder) {
    const std::string style = folder.path("res/tarnexres"), about = folder.path("res/about"),
                      reg = folder.path("res/register");
    Status first;
    auto copy = [&](const std::string& source, const std::string& name) {
        keepFirstFailure(first, copyIfPresent(pathJoin(source, name), pathJoin(projectFolder, name)));
    };
    copy(style, kWelcomePageName);
    copy(reg, kRegisterPageName);
    copy(about, kAboutPageName);
    for (int n = 1; n <= 9; ++n) {
        for (const auto& [source, prefix] : {std::pair{style, "qrzebookfj"}, std::pair{reg, "qrzebookre"}, std::pair{about, "qrzebookab"}})
            for (const char* ext : kResourceExtensions) copy(source, prefix + std::to_string(n) + ext);
    }
    return first;
}

void ClearProjectFiles(std::string_view projectFolder) {
    auto remove = [&](const std::string& name) { ignoreFailure(removeFileIfExists(pathJoin(projectFolder, name))); };
    for (const char* name : {kWelcomePageName, "0quibvelmo.htm", kRegisterPageName, kAboutPageName}) remove(name);
    for (int n = 1; n <= 9; ++n)
        for (const char* prefix : {"qrzebookfj", "qrzebookre", "qrzebookab"})
            for (const char* ext : kResourceExtensions) remove(prefix + std::to_string(n) + ext);
    for (const char* name : {kContentsFileName, kIndexFileName, kProjectFileName}) remove(name);
}

std::vector<std::string> ebookStyles(const ProgramFolder& folder) { return listFolderNames(folder.path("res/ebook")); }

Status moveNoticePages(std::string_view from, std::string_view to) {
    Status first = createFolders(to);
    for (const char* name : {kAboutPageName, kRegisterPageName}) {
        const std::string source = pathJoin(from, name);
        if (!FileExists(source)) continue;
        Status copied = copyFileReplacing(source, pathJoin(to, name));
        keepFirstFailure(first, copied);
        if (copied.ok()) ignoreFailure(removeFileIfExists(source));  // a copy left behind is replaced next time
    }
    return first;
}

}  // namespace velmo
