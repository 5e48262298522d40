#pragma once
// The files of one run, in the order of the file list, and the names derived from them.

#include <string>
#include <vector>

namespace velmo {

struct RunFile {
    std::string path;  // full path of the source file
    std::string base;  // the characters between the last separator and the last "."; "" when there are none
};

using RunFiles = std::vector<RunFile>;

RunFiles makeRunFiles(const std::vector<std::string>& paths);

// The last four characters of the path (".jpg" for a .jpg file, "jpeg" without its dot for a .jpeg one).
std::string lastFourCharacters(const std::string& path);

// Name of a copied picture or movie in the result folder: base name + the last four characters.
inline std::string copyName(const RunFile& f) { return f.base + lastFourCharacters(f.path); }

// The order pages are written in style-sheet mode: first, last, then second to second-to-last (0-based).
std::vector<std::size_t> cssPageOrder(std::size_t count);

}  // namespace velmo
