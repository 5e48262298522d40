#pragma once
// One reset interval as a run of verbatim blocks: the part of the stream a decoder can start at.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmo::chm {

struct LzxEncodedInterval {
    std::vector<std::uint8_t> bytes;          // ends on a 16-bit boundary
    std::vector<std::uint32_t> frameOffsets;  // where each frame's bits begin within bytes
};

// Compresses data, a whole number of frames; only its first contentLength bytes are content, the
// rest is padding that a reader may still decode. Matches stay inside their frame and never cross
// from content into padding, so a decoder may stop at any frame end or at the content's end.
LzxEncodedInterval encodeLzxInterval(std::span<const std::uint8_t> data, std::size_t contentLength, int windowBits);

}  // namespace velmo::chm
