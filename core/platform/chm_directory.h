#pragma once
// The layout of a compiled HTML Help file: where its uncompressed data starts and what its directory
// lists. Every number in the file is the book's claim; nothing here trusts one further than the file's
// real size.

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace velmo {

class ByteSource;

struct ChmEntry {
    std::string name;  // as stored: "/page.htm", "/#SYSTEM", "::DataSpace/..."; raw bytes
    std::uint64_t length = 0;
    std::uint64_t offset = 0;   // within its section
    std::uint64_t section = 0;  // 0: stored as is, 1: the LZX-compressed section
    bool isFolder = false;
    bool isSystem = false;  // "/#...", "/$..." and "::..." entries: the format's own, not pages
};

struct ChmLayout {
    std::uint64_t dataOffset = 0;  // where section 0 starts in the file
    std::vector<ChmEntry> entries;
};

// Reads the headers and the directory's listing chunks straight from the file, each chunk once and in
// file order: the chunks' links to each other and the index chunks are never followed, so a link that
// loops cannot keep the reader going, and a wrongly recorded first listing chunk (chmcmd writes one)
// loses no entries. A directory that reaches past the end of the file or holds a broken entry makes
// the whole book unreadable.
Result<ChmLayout> readChmLayout(const ByteSource& file);

}  // namespace velmo
