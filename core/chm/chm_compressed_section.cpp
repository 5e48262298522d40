#include "chm/chm_compressed_section.h"

#include <algorithm>
#include <string_view>

#include "chm/chm_integers.h"

namespace velmo::chm {
namespace {

constexpr std::uint32_t kFrame = 0x8000;
constexpr std::string_view kLzxTransform = "{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}";

void putUtf16Ascii(std::string& out, std::string_view text) {
    for (char c : text) put16(out, static_cast<unsigned char>(c));
}

// Section names in UTF-16, each with its length before it and a terminator after it; the file starts
// with its own length in 16-bit words and the number of names. Section 0 is "Uncompressed".
std::string nameList() {
    const std::string_view sections[] = {"Uncompressed", "MSCompressed"};
    std::string names;
    for (std::string_view s : sections) {
        put16(names, static_cast<std::uint32_t>(s.size()));
        putUtf16Ascii(names, s);
        put16(names, 0);
    }
    std::string out;
    put16(out, static_cast<std::uint32_t>((4 + names.size()) / 2));
    put16(out, static_cast<std::uint32_t>(std::size(sections)));
    return out + names;
}

// Version 2 counts the reset interval and the window in 32 KiB frames. chmlib works out the frames
// between resets as interval / (window / 2) x the windows-per-reset field, so that field must be
// window / 64 KiB for it to come out right; libmspack ignores it.
std::string controlData(const LzxSettings& settings) {
    const std::uint32_t window = 1u << settings.windowBits;
    std::string out;
    put32(out, 6);  // the number of 32-bit words that follow
    out += "LZXC";
    put32(out, 2);
    put32(out, settings.resetIntervalFrames);
    put32(out, window / kFrame);
    put32(out, std::max<std::uint32_t>(1, window / (2 * kFrame)));
    put32(out, 0);
    return out;
}

std::string resetTable(const LzxStream& stream) {
    constexpr std::uint32_t kHeader = 0x28;
    std::string out;
    put32(out, 2);
    put32(out, static_cast<std::uint32_t>(stream.frameOffsets.size()));
    put32(out, 8);
    put32(out, kHeader);
    put64(out, stream.uncompressedLength);
    put64(out, stream.bytes.size());
    put64(out, kFrame);
    for (std::uint64_t offset : stream.frameOffsets) put64(out, offset);
    return out;
}

}  // namespace

std::vector<SectionFile> describeCompressedSection(const LzxStream& stream, const LzxSettings& settings) {
    std::string spanInfo;
    put64(spanInfo, stream.uncompressedLength);
    std::string transforms;
    putUtf16Ascii(transforms, kLzxTransform);
    std::vector<SectionFile> files;
    files.push_back({kNameListName, nameList()});
    files.push_back({kControlDataName, controlData(settings)});
    files.push_back({kSpanInfoName, std::move(spanInfo)});
    files.push_back({kTransformListName, std::move(transforms)});
    files.push_back({kResetTableName, resetTable(stream)});
    return files;
}

}  // namespace velmo::chm
