#pragma once
// The LZX-compressed section of a compiled HTML Help file, where the pages are. libmspack's decoder
// does the decompressing; this side finds the section's control data, reset table and content in the
// directory already read and holds every number they claim against the file before the decoder sees
// it. libmspack's own directory look-ups follow index links without remembering where they have been,
// so the decoder is handed those three files and a directory it cannot walk.

#include <cstdint>
#include <memory>
#include <string>

#include "common/result.h"

struct mschm_decompressor;

namespace velmo {

class ByteSource;
struct ChmLayout;

class ChmLzxSection {
public:
    // The section of the book, or why it cannot be read: a missing or unknown control record, a reset
    // table that does not cover the length it claims.
    static Result<std::unique_ptr<ChmLzxSection>> open(const ByteSource& file, const ChmLayout& layout);
    ~ChmLzxSection();
    ChmLzxSection(const ChmLzxSection&) = delete;
    ChmLzxSection& operator=(const ChmLzxSection&) = delete;

    std::uint64_t length() const { return length_; }

    // Appends length bytes of the uncompressed section from offset on to out, or leaves out as it was
    // and says why not (beyond the section, data cut short or not decodable, too much decoding asked).
    Status read(std::uint64_t offset, std::uint64_t length, std::string& out);

    // libmspack's side of it, defined where it is used.
    struct Io;
    struct Parts;

private:
    ChmLzxSection(const ByteSource& file);
    void restartDecoder();

    const ByteSource& file_;
    std::unique_ptr<Io> io_;
    std::unique_ptr<Parts> parts_;
    mschm_decompressor* decoder_ = nullptr;
    std::uint64_t length_ = 0;
    std::uint64_t resetInterval_ = 0;
    std::uint64_t position_ = 0;  // where the decoder stands, when decoderReady_
    bool decoderReady_ = false;
    std::uint64_t work_ = 0;
    std::uint64_t workLimit_ = 0;
};

}  // namespace velmo
