#pragma once
// Writes a compiled HTML Help file (ITSF version 3) from a set of named files: the headers, the
// directory, the uncompressed section 0 and the LZX-compressed section 1. What a book's files mean to
// a viewer (#SYSTEM, the contents and the index) is the caller's business; here they are bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chm/lzx_compressor.h"
#include "common/result.h"

namespace velmo::chm {

enum class ChmSection : std::uint8_t {
    Uncompressed = 0,  // read in place: for files a reader wants before it can decompress anything
    Compressed = 1,
};

struct ChmFile {
    std::string name;   // "/page.htm", "/#SYSTEM", "/images/图.png": UTF-8, starting with "/"
    std::string bytes;
    ChmSection section = ChmSection::Compressed;
};

struct ChmWriteOptions {
    std::uint32_t languageId = 0x0804;  // Simplified Chinese (PRC)
    LzxSettings lzx;
};

// Receives the book's bytes in file order.
using ChmSink = std::function<Status(std::string_view bytes)>;

// Compressed files are stored one after the other in the order given, so files read together should
// come together. Each file's bytes are released as soon as they are in the compressed stream, so the
// book is never held twice. Fails for a bad name, two names a reader cannot tell apart (names differing
// only in the case of ASCII letters), or a failing sink.
Status writeChm(const ChmSink& sink, std::vector<ChmFile> files, const ChmWriteOptions& options = {});

// The book at path, replaced atomically: a failure leaves any earlier book there as it was.
Status writeChmFile(std::string_view path, std::vector<ChmFile> files, const ChmWriteOptions& options = {});

}  // namespace velmo::chm
