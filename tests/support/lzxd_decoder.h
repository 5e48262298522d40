#pragma once
// libmspack's LZX decoder, driven directly from memory, to check the LZX compressor against.
// Debian's libmspack-dev ships neither libmspack's lzx.h nor exports lzxd_* from the shared library,
// so the tests and the fuzz target link the static archive and declare the entry points as
// libmspack 0.11 defines them.

#include <mspack.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

extern "C" {
struct lzxd_stream;
lzxd_stream* lzxd_init(mspack_system* system, mspack_file* input, mspack_file* output, int window_bits,
                       int reset_interval, int input_buffer_size, off_t output_length, char is_delta);
int lzxd_decompress(lzxd_stream* lzx, off_t out_bytes);
void lzxd_free(lzxd_stream* lzx);
}

namespace velmo::test {

struct LzxdOutcome {
    int error = MSPACK_ERR_OK;
    std::vector<std::uint8_t> bytes;
};

namespace lzxd_detail {

struct Input {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

inline int read(mspack_file* file, void* buffer, int bytes) {
    auto* in = reinterpret_cast<Input*>(file);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(bytes), in->bytes.size() - in->at);
    if (n) std::memcpy(buffer, in->bytes.data() + in->at, n);
    in->at += n;
    return static_cast<int>(n);
}

inline int write(mspack_file* file, void* buffer, int bytes) {
    auto* out = reinterpret_cast<std::vector<std::uint8_t>*>(file);
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    out->insert(out->end(), p, p + bytes);
    return bytes;
}

inline void* alloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}
inline void release(void* p) {
    std::free(p);
}
inline void copy(void* src, void* dest, size_t bytes) {
    std::memmove(dest, src, bytes);
}
inline void message(mspack_file*, const char*, ...) {}

}  // namespace lzxd_detail

// Decodes an LZX stream as a CHM reader does from a reset point: the decoder is told the length of
// the output (outputLength; readers round it up to whole frames) and asked for `wanted` bytes.
inline LzxdOutcome lzxdDecode(std::span<const std::uint8_t> stream, int windowBits, unsigned resetIntervalFrames,
                              std::uint64_t outputLength, std::uint64_t wanted) {
    mspack_system system{};
    system.read = lzxd_detail::read;
    system.write = lzxd_detail::write;
    system.alloc = lzxd_detail::alloc;
    system.free = lzxd_detail::release;
    system.copy = lzxd_detail::copy;
    system.message = lzxd_detail::message;
    lzxd_detail::Input input{stream};
    LzxdOutcome outcome;
    if (wanted == 0) return outcome;
    lzxd_stream* lzx =
        lzxd_init(&system, reinterpret_cast<mspack_file*>(&input), reinterpret_cast<mspack_file*>(&outcome.bytes),
                  windowBits, static_cast<int>(resetIntervalFrames), 4096, static_cast<off_t>(outputLength), 0);
    if (!lzx) {
        outcome.error = MSPACK_ERR_NOMEMORY;
        return outcome;
    }
    outcome.error = lzxd_decompress(lzx, static_cast<off_t>(wanted));
    lzxd_free(lzx);
    return outcome;
}

}  // namespace velmo::test
