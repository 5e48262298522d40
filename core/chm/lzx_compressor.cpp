#include "chm/lzx_compressor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "chm/lzx_format.h"
#include "chm/lzx_interval_encoder.h"
#include "common/error.h"

namespace velmo::chm {

namespace {

// libmspack holds the interval in bytes in an int.
constexpr unsigned kMaxResetIntervalFrames = 65535;

void runOnThreads(unsigned threads, std::size_t jobs, auto&& job) {
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs;) job(i);
    };
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads && t < jobs; ++t) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running and this one share the work
        }
    }
    worker();
}

}  // namespace

Result<LzxStream> compressSections(std::span<const std::uint8_t> content, const LzxSettings& settings) {
    if (settings.windowBits < kLzxMinWindowBits || settings.windowBits > kLzxMaxWindowBits)
        return makeError("LZX 窗口大小无效: 2^" + std::to_string(settings.windowBits));
    if (settings.resetIntervalFrames == 0 || settings.resetIntervalFrames > kMaxResetIntervalFrames)
        return makeError("LZX 重置间隔无效: " + std::to_string(settings.resetIntervalFrames));

    LzxStream stream;
    stream.uncompressedLength = content.size();
    if (content.empty()) return stream;

    const std::size_t frames = content.size() / kLzxFrameSize + 1;
    const std::size_t intervalBytes = std::size_t{settings.resetIntervalFrames} * kLzxFrameSize;
    const std::size_t paddedSize = frames * kLzxFrameSize;
    const std::size_t intervals = (paddedSize + intervalBytes - 1) / intervalBytes;

    std::vector<LzxEncodedInterval> encoded(intervals);
    const unsigned threads = settings.threads ? settings.threads : std::max(1u, std::thread::hardware_concurrency());
    runOnThreads(threads, intervals, [&](std::size_t i) {
        const std::size_t begin = i * intervalBytes;
        const std::size_t size = std::min(intervalBytes, paddedSize - begin);
        const std::size_t contentLength = std::min(size, content.size() - std::min(content.size(), begin));
        if (contentLength == size) {
            encoded[i] = encodeLzxInterval(content.subspan(begin, size), contentLength, settings.windowBits);
        } else {
            // Only the last interval is padded; it alone gets a copy.
            std::vector<std::uint8_t> padded(size, 0);
            std::memcpy(padded.data(), content.data() + begin, contentLength);
            encoded[i] = encodeLzxInterval(padded, contentLength, settings.windowBits);
        }
    });

    std::size_t total = 0;
    for (const LzxEncodedInterval& e : encoded) total += e.bytes.size();
    stream.bytes.reserve(total);
    const std::size_t contentFrames = (content.size() + kLzxFrameSize - 1) / kLzxFrameSize;
    for (const LzxEncodedInterval& e : encoded) {
        for (std::uint32_t offset : e.frameOffsets)
            if (stream.frameOffsets.size() < contentFrames) stream.frameOffsets.push_back(stream.bytes.size() + offset);
        stream.bytes.insert(stream.bytes.end(), e.bytes.begin(), e.bytes.end());
    }
    return stream;
}

}  // namespace velmo::chm
