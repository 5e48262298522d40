#pragma once
// What an HTML Help project needs: the pages its contents, index and window name, the style
// resources beside them, and every local file those pages link to.

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

struct ChmProject {
    std::string folder;            // the project file's folder
    std::string compiledFile;      // where the e-book goes (absolute)
    std::vector<std::string> lines;  // the project file's lines, decoded
};

ChmProject readChmProject(std::string_view projectFile);

// The files of the project, relative to its folder with "/" separators, each once, in a stable order.
std::vector<std::string> projectFiles(const ChmProject& project);

// Relative local links of a page or style sheet (src, href, background, url(...)), as written.
std::vector<std::string> localLinks(std::string_view text);

}  // namespace velmo
