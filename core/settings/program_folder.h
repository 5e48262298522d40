#pragma once
// The program folder: the one writable folder that holds settings, libraries, styles and hand-off
// files. $VELMO_HOME, else $XDG_DATA_HOME/velmo, else ~/.local/share/velmo. It is filled from the
// runtime tree shipped with the program (install/ in a build, share/velmo when installed).

#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

class ProgramFolder {
public:
    explicit ProgramFolder(std::string root, std::string runtimeTree = {});
    const std::string& root() const { return root_; }
    const std::string& runtimeTree() const { return runtimeTree_; }
    // root + "/" + relative ("cfg/cfg13" -> "<root>/cfg/cfg13").
    std::string path(std::string_view relative) const;
    // The shipped file of that name in the runtime tree ("" when there is no runtime tree).
    std::string shippedPath(std::string_view relative) const;

private:
    std::string root_;         // no trailing separator
    std::string runtimeTree_;  // where the shipped files are
};

// The program folder this process uses, from the environment.
std::string programFolderFromEnvironment();

// The runtime tree: $VELMO_RUNTIME when set, else <folder of the executable>/../share/velmo.
std::string runtimeTreeFor(std::string_view executablePath);

// On first use copies the whole runtime tree into the folder; later restores the shipped settings and
// resources that have gone missing (not library items or flag files the user removed on purpose).
// Never replaces a file that exists.
Status prepareProgramFolder(const ProgramFolder& folder);

// The text of a shipped file with the place-holders of the user's machine filled in: "@HOME@" (the
// home folder) and "@VELMO_HOME@" (the program folder), both without a trailing separator.
std::string expandShippedText(std::string_view text, const ProgramFolder& folder);

}  // namespace velmo
