#pragma once
// Taking an e-book apart into a folder.

#include <string>
#include <vector>

#include "common/result.h"

namespace velmo {

class Frontend;

struct DecompileProblem {
    std::string name;  // the entry as the book names it
    std::string reason;
};

struct DecompileReport {
    std::size_t written = 0;
    std::vector<std::string> refused;       // entries that would land outside the target folder
    std::vector<DecompileProblem> damaged;  // entries whose data is cut short or does not decompress: not written
    std::vector<DecompileProblem> failed;   // entries that could not be written
};

// The folder an e-book is decompiled into: its path less ".chm", or, for a book named otherwise, its
// path with "_files" added, so the folder never is the one the book lies in.
std::string decompileTarget(const std::string& book);

// Writes every page and resource of the e-book below the target folder, creating it. The format's own
// entries ("#...", "$...", "::DataSpace...") are not written. A name holding a NUL, a ':', an empty
// first part (absolute) or a part that is "." or ".." is refused and listed, and so is an entry whose
// way passes a link inside the target; "/..foo/x.htm" is an ordinary name. Names that are not UTF-8
// are read as code page 936. A target that already holds something is written into only when the
// front end says yes; otherwise nothing is written and the result is an error.
Result<DecompileReport> decompileEbook(const std::string& book, const std::string& targetFolder, Frontend& frontend);

}  // namespace velmo
