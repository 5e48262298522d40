// Any bytes compressed by the LZX compressor must come back from libmspack's decoder as they were,
// decoded from the start and from every reset point as a CHM reader does. The first byte picks the
// window and the reset interval; the second how many times the rest is repeated, each copy changed in
// one byte, so that small inputs still span frames and intervals with long matches across them.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "chm/lzx_compressor.h"
#include "support/lzxd_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    velmo::chm::LzxSettings settings;
    settings.windowBits = 15 + data[0] % 7;
    settings.resetIntervalFrames = 1 + (data[0] / 7) % 4;
    settings.threads = 1 + data[0] / 128;
    const std::span<const std::uint8_t> piece(data + 2, size - 2);
    std::vector<std::uint8_t> content;
    for (unsigned copy = 0; copy <= data[1] % 40u; ++copy) {
        content.insert(content.end(), piece.begin(), piece.end());
        if (!piece.empty()) content[content.size() - 1 - copy % piece.size()] ^= static_cast<std::uint8_t>(copy);
    }

    const velmo::Result<velmo::chm::LzxStream> stream = velmo::chm::compressSections(content, settings);
    if (!stream.ok()) std::abort();
    constexpr std::size_t kFrame = 32768;
    const std::size_t interval = settings.resetIntervalFrames * kFrame;
    const std::size_t rounded = (content.size() + interval - 1) / interval * interval;
    if (stream->frameOffsets.size() != (content.size() + kFrame - 1) / kFrame) std::abort();
    for (std::size_t f = 0; f < stream->frameOffsets.size(); f += settings.resetIntervalFrames) {
        const std::size_t start = f * kFrame;
        const velmo::test::LzxdOutcome out =
            velmo::test::lzxdDecode(std::span(stream->bytes).subspan(stream->frameOffsets[f]), settings.windowBits,
                                    settings.resetIntervalFrames, rounded - start, content.size() - start);
        if (out.error != MSPACK_ERR_OK) std::abort();
        if (!std::equal(out.bytes.begin(), out.bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(start),
                        content.end()) ||
            out.bytes.size() != content.size() - start)
            std::abort();
    }
    return 0;
}
