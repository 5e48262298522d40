#include "platform/chm_directory.h"

#include <limits>

#include "common/error.h"
#include "paths/byte_source.h"

namespace velmo {
namespace {

constexpr std::uint64_t kItsfMinimum = 0x58;  // version 2's header; version 3 adds the data offset
constexpr std::uint64_t kItspLength = 0x54;
constexpr std::uint64_t kListingHeader = 20;

std::uint64_t le(const std::string& d, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return v;
}

// A number of the directory: seven bits a byte, high bit set on all but the last. One too large for
// 64 bits becomes the largest, which no bound admits.
bool readEncInt(const std::string& d, std::size_t& at, std::size_t end, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 10 && at < end; ++i) {
        const auto c = static_cast<unsigned char>(d[at++]);
        value = value > (std::numeric_limits<std::uint64_t>::max() >> 7) ? std::numeric_limits<std::uint64_t>::max()
                                                                         : value << 7 | (c & 0x7F);
        if (c < 0x80) return true;
    }
    return false;
}

ChmEntry makeEntry(std::string name, std::uint64_t section, std::uint64_t offset, std::uint64_t length) {
    ChmEntry e;
    e.name = std::move(name);
    e.section = section;
    e.offset = offset;
    e.length = length;
    e.isFolder = !e.name.empty() && e.name.back() == '/';
    e.isSystem = e.name.rfind("/#", 0) == 0 || e.name.rfind("/$", 0) == 0 || e.name.rfind("::", 0) == 0;
    return e;
}

Error broken(const ByteSource& file, const std::string& why) {
    return makeError("不是有效的 CHM 电子书(" + why + "): " + file.name());
}

// The entries of one listing chunk ("PMGL"): entries from byte 20 up to the free space at its end.
bool readListing(const std::string& dir, std::size_t chunk, std::size_t chunkLength, std::vector<ChmEntry>& entries) {
    const std::uint64_t freeSpace = le(dir, chunk + 4, 4);
    if (freeSpace > chunkLength - kListingHeader) return false;
    std::size_t at = chunk + kListingHeader;
    const std::size_t end = chunk + chunkLength - static_cast<std::size_t>(freeSpace);
    while (at < end) {
        std::uint64_t nameLength, section, offset, length;
        if (!readEncInt(dir, at, end, nameLength) || nameLength > end - at) return false;
        std::string name = dir.substr(at, static_cast<std::size_t>(nameLength));
        at += static_cast<std::size_t>(nameLength);
        if (!readEncInt(dir, at, end, section) || !readEncInt(dir, at, end, offset) ||
            !readEncInt(dir, at, end, length))
            return false;
        entries.push_back(makeEntry(std::move(name), section, offset, length));
    }
    return true;
}

}  // namespace

Result<ChmLayout> readChmLayout(const ByteSource& file) {
    Result<std::string> header = file.readExact(0, kItsfMinimum);
    if (!header || header->compare(0, 4, "ITSF") != 0) return broken(file, "没有 ITSF 文件头");
    const std::uint64_t version = le(*header, 4, 4), headerLength = le(*header, 8, 4);
    const std::uint64_t dirOffset = le(*header, 72, 8), dirLength = le(*header, 80, 8);
    // The directory is read whole, so its claimed length is held against the file before anything is
    // allocated for it.
    if (dirLength < kItspLength || dirOffset > file.size() || dirLength > file.size() - dirOffset)
        return broken(file, "目录超出文件末尾");

    ChmLayout layout;
    layout.dataOffset = dirOffset + dirLength;
    if (version >= 3 && headerLength >= kItsfMinimum + 8) {
        Result<std::string> data = file.readExact(kItsfMinimum, 8);
        if (!data) return broken(file, "文件头不完整");
        layout.dataOffset = le(*data, 0, 8);
    }
    if (layout.dataOffset > file.size()) return broken(file, "内容区超出文件末尾");

    Result<std::string> dir = file.readExact(dirOffset, static_cast<std::size_t>(dirLength));
    if (!dir) return broken(file, "目录不完整");
    if (dir->compare(0, 4, "ITSP") != 0) return broken(file, "没有目录头");
    const std::uint64_t chunksStart = le(*dir, 8, 4), chunkLength = le(*dir, 16, 4);
    if (chunkLength < kListingHeader + 12 || chunksStart < kItspLength || chunksStart > dirLength)
        return broken(file, "目录头有误");

    for (std::uint64_t chunk = chunksStart; chunkLength <= dirLength - chunk; chunk += chunkLength) {
        if (dir->compare(static_cast<std::size_t>(chunk), 4, "PMGL") != 0) continue;
        if (!readListing(*dir, static_cast<std::size_t>(chunk), static_cast<std::size_t>(chunkLength), layout.entries))
            return broken(file, "目录已损坏");
    }
    return layout;
}

}  // namespace velmo
