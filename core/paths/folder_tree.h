#pragma once
// Folder listings in the order the file and folder lists show them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace velmo {

// The ordinary files (or subfolders) of one folder, sorted by name with letter case ignored.
// Hidden entries (names starting with ".") are left out, as the file lists leave out hidden files.
// An unreadable folder gives an empty list.
std::vector<std::string> listFileNames(std::string_view folder);
std::vector<std::string> listFolderNames(std::string_view folder);

// Removes the files of a folder, hidden ones included; its subfolders stay. Goes on past failures and
// returns the first one.
Status removeFolderFiles(std::string_view folder);

struct FolderTree {
    std::vector<std::string> folders;  // full paths, no trailing separator, breadth-first
    std::vector<std::string> files;    // full paths: the start folder's files first, then level by level
};

// Breadth-first listing of everything below the start folder. keepGoing is called before each file
// (the place where a window lets itself repaint); returning false ends the walk with what was found.
// The first folder that cannot be read ends the walk silently. Symbolic links to folders are not
// followed, so a link back up the tree cannot make the walk endless.
FolderTree ListFolderTree(std::string_view startFolder, const std::function<bool()>& keepGoing = {});

}  // namespace velmo
