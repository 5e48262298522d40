#pragma once
// Reading compiled HTML Help files. The directory is read by platform/chm_directory, the compressed
// section through libmspack (platform/chm_lzx_section); every length a book claims is held against
// what the file really holds before anything is allocated for it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/chm_directory.h"

namespace velmo {

class ByteSource;

class ChmReader {
public:
    static Result<ChmReader> open(std::string_view path);
    // A book in memory: for the fuzz target and for tests that alter books byte by byte.
    static Result<ChmReader> fromBytes(std::string bytes);

    ChmReader(ChmReader&&) noexcept;
    ChmReader& operator=(ChmReader&&) noexcept;
    ~ChmReader();

    // Every entry of the book's directory, in the order it lists them.
    const std::vector<ChmEntry>& entries() const;
    bool has(std::string_view name) const;
    Result<std::string> read(std::string_view name) const;
    // The entry's data; an error when it reaches past what the book holds or does not decompress.
    // Memory grows with the data as it arrives, never with the length the entry claims.
    Result<std::string> read(const ChmEntry& entry) const;

private:
    struct State;
    explicit ChmReader(std::unique_ptr<State> state);
    static Result<ChmReader> fromSource(Result<ByteSource> source);
    std::unique_ptr<State> state_;
};

}  // namespace velmo
