#include "chm/lzx_compressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/lzxd_decoder.h"
#include "support/sample_pages.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using chm::compressSections;
using chm::LzxSettings;
using chm::LzxStream;
using test::chapterPages;
using test::lzxdDecode;
using test::randomBytes;

constexpr std::uint64_t kFrame = 32768;

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string textOf(const std::vector<std::uint8_t>& v) {
    return {v.begin(), v.end()};
}

std::uint64_t roundUp(std::uint64_t n, std::uint64_t unit) {
    return (n + unit - 1) / unit * unit;
}

// Everything a CHM reader may do with the stream: decode it from its start, or from any reset point
// the frame offsets give, told either the exact length or the length rounded up to the reset
// interval (libmspack's CHM reader), and asked for the rest of the content.
void expectReadsBack(const LzxStream& stream, const std::string& content, const LzxSettings& settings) {
    ASSERT_EQ(stream.uncompressedLength, content.size());
    ASSERT_EQ(stream.frameOffsets.size(), roundUp(content.size(), kFrame) / kFrame);
    for (std::size_t f = 0; f < stream.frameOffsets.size(); ++f) {
        EXPECT_EQ(stream.frameOffsets[f] % 2, 0u) << "frame " << f << " starts inside a 16-bit word";
        EXPECT_TRUE(f == 0 ? stream.frameOffsets[f] == 0 : stream.frameOffsets[f] > stream.frameOffsets[f - 1])
            << "frame " << f;
        EXPECT_LT(stream.frameOffsets[f], stream.bytes.size());
    }
    const std::uint64_t interval = settings.resetIntervalFrames * kFrame;
    for (std::size_t f = 0; f < stream.frameOffsets.size(); f += settings.resetIntervalFrames) {
        const std::uint64_t start = f * kFrame;
        const auto from = std::span(stream.bytes).subspan(stream.frameOffsets[f]);
        const std::string expected = content.substr(start);
        for (const std::uint64_t told : {content.size() - start, roundUp(content.size(), interval) - start}) {
            const test::LzxdOutcome out =
                lzxdDecode(from, settings.windowBits, settings.resetIntervalFrames, told, expected.size());
            ASSERT_EQ(out.error, MSPACK_ERR_OK) << "from frame " << f << ", told " << told << " bytes";
            ASSERT_EQ(textOf(out.bytes), expected) << "from frame " << f << ", told " << told << " bytes";
        }
    }
}

LzxSettings settingsOf(int windowBits, unsigned resetIntervalFrames) {
    LzxSettings s;
    s.windowBits = windowBits;
    s.resetIntervalFrames = resetIntervalFrames;
    return s;
}

std::string repeated(const std::string& piece, std::size_t size) {
    std::string s;
    while (s.size() < size) s += piece;
    s.resize(size);
    return s;
}

// x86 code is what the decoder's E8 translation is for; with translation off the bytes stay.
std::string callInstructions(std::size_t size) {
    std::string s;
    for (std::uint32_t i = 0; s.size() < size; ++i) {
        s += '\xE8';
        s += std::string{static_cast<char>(i * 7), static_cast<char>(i >> 3), '\0', '\0'};
        s += "\x55\x89\xE5";
    }
    s.resize(size);
    return s;
}

TEST(LzxRoundTrip, LibmspackReadsBackEveryInputFromEveryResetPoint) {
    const LzxSettings standard;
    const std::string page = chapterPages(8000, 3);
    const std::string noise = randomBytes(300000, 4);
    struct Case {
        std::string name, content;
        LzxSettings settings;
    };
    const Case cases[] = {
        {"empty", "", standard},
        {"one byte", "x", standard},
        {"two equal bytes", "zz", standard},
        {"exactly one frame", chapterPages(kFrame, 5), standard},
        {"exactly one frame, reset every frame", chapterPages(kFrame, 5), settingsOf(15, 1)},
        {"one frame and a byte", chapterPages(kFrame + 1, 6), standard},
        {"exactly one reset interval", chapterPages(2 * kFrame, 5), standard},
        {"several reset intervals of UTF-8 pages", chapterPages(300000, 7), standard},
        {"GBK pages, 128 KiB window, reset every 4 frames", utf8ToCp936(chapterPages(300000, 8)), settingsOf(17, 4)},
        {"pages, 2 MiB window, reset every 3 frames", chapterPages(200000, 9), settingsOf(21, 3)},
        {"highly repetitive text", repeated("Velmo 电子书 ", 250000), standard},
        {"random bytes", noise.substr(0, 100000), standard},
        {"random bytes, 32 KiB window, reset every frame", noise.substr(0, 100000), settingsOf(15, 1)},
        {"runs longer than the longest match", std::string(100000, '\0') + std::string(70000, 'a') + "b", standard},
        {"matches across frame boundaries", repeated(noise.substr(0, 5000), 150000), standard},
        {"far matches in a 2 MiB window", noise + chapterPages(400000, 10) + noise, settingsOf(21, 64)},
        {"pages, noise and pages in one block", page + noise.substr(0, 20000) + page + noise.substr(0, 40000) + page,
         standard},
        {"x86 calls with E8 translation off", callInstructions(70000), standard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<LzxStream> stream = compressSections(bytesOf(c.content), c.settings);
        ASSERT_TRUE(stream.ok()) << stream.error().message;
        expectReadsBack(*stream, c.content, c.settings);
    }
}

// The size a coder of single bytes would reach: what the matches have to beat.
double byteEntropySize(const std::string& content) {
    std::size_t counts[256] = {};
    for (unsigned char c : content) ++counts[c];
    double bits = 0;
    for (std::size_t n : counts)
        if (n) bits += static_cast<double>(n) * std::log2(static_cast<double>(content.size()) / static_cast<double>(n));
    return bits / 8;
}

TEST(LzxCompressor, MatchesPayOffAndNoiseStaysNearItsSize) {
    const struct {
        std::string name, content;
        double atMost;  // compressed size / the single-byte coder's size
    } cases[] = {
        {"UTF-8 pages", chapterPages(1 << 20, 11), 0.50},
        {"GBK pages", utf8ToCp936(chapterPages(1 << 20, 12, "gb2312")), 0.55},
        {"a repeated sentence", repeated("第一章 春风又绿江南岸。<br>\r\n", 1 << 20), 0.01},
        {"random bytes", randomBytes(1 << 20, 13), 1.005},
    };
    for (const auto& c : cases) {
        const Result<LzxStream> stream = compressSections(bytesOf(c.content));
        ASSERT_TRUE(stream.ok());
        const double ratio = static_cast<double>(stream->bytes.size()) / byteEntropySize(c.content);
        EXPECT_LE(ratio, c.atMost) << c.name;
    }
}

TEST(LzxCompressor, WritesTheSameStreamOnAnyNumberOfThreads) {
    const std::string content = chapterPages(700000, 14) + randomBytes(50000, 15);
    LzxSettings settings;
    settings.threads = 1;
    const Result<LzxStream> alone = compressSections(bytesOf(content), settings);
    ASSERT_TRUE(alone.ok());
    for (unsigned threads : {2u, 3u, 16u}) {
        settings.threads = threads;
        const Result<LzxStream> shared = compressSections(bytesOf(content), settings);
        ASSERT_TRUE(shared.ok());
        EXPECT_EQ(shared->bytes, alone->bytes) << threads << " threads";
        EXPECT_EQ(shared->frameOffsets, alone->frameOffsets) << threads << " threads";
    }
}

TEST(LzxCompressor, RefusesSettingsNoReaderTakes) {
    const std::string content = "page";
    const struct {
        int windowBits;
        unsigned resetIntervalFrames;
        bool ok;
    } cases[] = {
        {14, 2, false}, {15, 2, true}, {21, 2, true},     {22, 2, false},
        {16, 0, false}, {16, 1, true}, {16, 65535, true}, {16, 65536, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compressSections(bytesOf(content), settingsOf(c.windowBits, c.resetIntervalFrames)).ok(), c.ok)
            << "2^" << c.windowBits << ", every " << c.resetIntervalFrames << " frames";
}

}  // namespace
}  // namespace velmo
