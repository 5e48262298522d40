#include "paths/folder_tree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

enum class EntryKind { Files, Folders };

bool listNames(std::string_view folder, EntryKind kind, std::vector<std::string>& names, bool withHidden = false) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        const std::string name = it->path().filename().string();
        if (name.empty() || (name[0] == '.' && !withHidden)) continue;
        std::error_code typeEc;
        const bool isFolder = it->is_directory(typeEc) && !it->is_symlink(typeEc);
        const bool isFile = !it->is_directory(typeEc);
        if ((kind == EntryKind::Folders && isFolder) || (kind == EntryKind::Files && isFile))
            names.push_back(name);
    }
    if (ec) return false;
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = toLowerAscii(a), lb = toLowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    return true;
}

}  // namespace

std::vector<std::string> listFileNames(std::string_view folder) {
    std::vector<std::string> names;
    if (!listNames(folder, EntryKind::Files, names)) names.clear();
    return names;
}

Status removeFolderFiles(std::string_view folder) {
    std::vector<std::string> names;
    listNames(folder, EntryKind::Files, names, true);
    Status first;
    for (const std::string& name : names)
        if (Status s = removeFileIfExists(pathJoin(folder, name)); !s && first) first = s;
    return first;
}

std::vector<std::string> listFolderNames(std::string_view folder) {
    std::vector<std::string> names;
    if (!listNames(folder, EntryKind::Folders, names)) names.clear();
    return names;
}

FolderTree ListFolderTree(std::string_view startFolder, const std::function<bool()>& keepGoing) {
    FolderTree tree;
    std::string start(startFolder);
    if (start.size() > 1 && start.back() == kPathSeparator) start.pop_back();

    // Returns false when the walk must end: an unreadable folder or a cancel.
    auto visit = [&](const std::string& folder) {
        std::vector<std::string> files, folders;
        if (!listNames(folder, EntryKind::Files, files) || !listNames(folder, EntryKind::Folders, folders))
            return false;
        for (const std::string& name : files) {
            if (keepGoing && !keepGoing()) return false;
            tree.files.push_back(pathJoin(folder, name));
        }
        for (const std::string& name : folders) tree.folders.push_back(pathJoin(folder, name));
        return true;
    };

    if (!visit(start)) return tree;
    // The folder list works as a queue: each entry's subfolders join its end.
    for (std::size_t i = 0; i < tree.folders.size(); ++i) {
        const std::string folder = tree.folders[i];
        if (!visit(folder)) break;
    }
    return tree;
}

}  // namespace velmo
