#pragma once
// Taking an e-book apart into a folder.

#include <string>
#include <vector>

#include "common/result.h"

namespace velmo {

struct DecompileReport {
    std::size_t written = 0;
    std::vector<std::string> refused;  // entries whose names would land outside the target folder
    std::vector<std::string> failed;   // entries that could not be read or written, with the reason
};

// The folder an e-book is decompiled into: its path less the four-character extension.
std::string decompileTarget(const std::string& book);

// Writes every page and resource of the e-book below the target folder. The format's own entries
// ("#...", "$...", "::DataSpace...") are not written; an entry whose name climbs out of the target
// ("..", an absolute path) is refused and listed. Names that are not UTF-8 are read as code page 936.
Result<DecompileReport> decompileEbook(const std::string& book, const std::string& targetFolder);

}  // namespace velmo
