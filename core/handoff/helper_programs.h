#pragma once
// Which helper program converts which documents, and whether one of them runs.

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

// The helper for a conversion type (3 web page, 4 Word, 5 Excel, 6 PowerPoint): the "xp" program when
// the later Office helpers are chosen, else the 2000 one; web pages by method 1 follow the same choice,
// method 2 is always "quibhtsin". nullopt for any other type.
std::optional<std::string> helperProgramFor(int converType, int webMethod, bool laterOfficeHelpers);

// Whether a process of that program name runs now, letter case ignored. On this platform a process
// carries its program's file name, without the ".exe" of the Windows names.
bool IsProcessRunning(std::string_view name);

}  // namespace velmo
