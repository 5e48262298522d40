#pragma once
// The smallest CHM file a reader opens: one directory chunk listing the files of the compressed
// section and the section's own entries (Content, ControlData, ResetTable) in the uncompressed
// section. Enough to let libmspack and chmlib find files through the reset table; the book's own
// system files (#SYSTEM and the rest) are no business of the LZX stream's.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "chm/lzx_compressor.h"

namespace velmo::test {

struct ChmFilePlacement {
    std::string name;                      // "/name", as a reader asks for it
    std::uint64_t offset = 0, length = 0;  // within the section's uncompressed content
};

namespace minimal_chm {

inline void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}
inline void put64(std::string& s, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) s += static_cast<char>(v >> (8 * i));
}
inline void putEncint(std::string& s, std::uint64_t v) {
    std::string groups(1, static_cast<char>(v & 0x7F));
    while (v >>= 7) groups.insert(groups.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    s += groups;
}
inline std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace minimal_chm

// windowsPerReset: chmlib's factor (window / 64 KiB makes its frame count right).
inline std::string minimalChm(const chm::LzxStream& stream, const chm::LzxSettings& settings,
                              const std::vector<ChmFilePlacement>& files, std::uint32_t windowsPerReset = 1) {
    using namespace minimal_chm;
    const std::string section = "::DataSpace/Storage/MSCompressed/";
    struct Entry {
        std::string name;
        std::uint64_t section, offset, length;
    };
    std::string control;
    put32(control, 6);
    control += "LZXC";
    put32(control, 2);
    put32(control, settings.resetIntervalFrames);
    put32(control, (1u << settings.windowBits) / 32768);
    put32(control, windowsPerReset);
    put32(control, 0);
    std::string resetTable;
    put32(resetTable, 2);
    put32(resetTable, static_cast<std::uint32_t>(stream.frameOffsets.size()));
    put32(resetTable, 8);
    put32(resetTable, 0x28);
    put64(resetTable, stream.uncompressedLength);
    put64(resetTable, stream.bytes.size());
    put64(resetTable, 32768);
    for (std::uint64_t offset : stream.frameOffsets) put64(resetTable, offset);

    std::vector<Entry> entries;
    for (const ChmFilePlacement& f : files) entries.push_back({f.name, 1, f.offset, f.length});
    // The stream comes last, so a reader that decodes past its end meets the end of the file.
    const std::uint64_t contentSize = stream.bytes.size();
    entries.push_back({section + "ControlData", 0, 0, control.size()});
    entries.push_back({section + "Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable", 0,
                       control.size(), resetTable.size()});
    entries.push_back({section + "Content", 0, control.size() + resetTable.size(), contentSize});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return lower(a.name) < lower(b.name); });

    constexpr std::uint32_t kChunk = 4096;
    std::string listing;
    std::vector<std::uint16_t> quickRefs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i && i % 5 == 0) quickRefs.push_back(static_cast<std::uint16_t>(listing.size()));  // density 2: every 5th
        putEncint(listing, entries[i].name.size());
        listing += entries[i].name;
        putEncint(listing, entries[i].section);
        putEncint(listing, entries[i].offset);
        putEncint(listing, entries[i].length);
    }
    std::string chunk = "PMGL";
    put32(chunk, static_cast<std::uint32_t>(kChunk - 0x14 - listing.size()));
    put32(chunk, 0);
    put32(chunk, 0xFFFFFFFF);
    put32(chunk, 0xFFFFFFFF);
    chunk += listing;
    std::string tail;
    for (auto it = quickRefs.rbegin(); it != quickRefs.rend(); ++it) {
        tail += static_cast<char>(*it);
        tail += static_cast<char>(*it >> 8);
    }
    tail += static_cast<char>(entries.size());
    tail += static_cast<char>(entries.size() >> 8);
    chunk.resize(kChunk - tail.size(), '\0');
    chunk += tail;

    const std::string guid1("\x10\xFD\x01\x7C\xAA\x7B\xD0\x11\x9E\x0C\x00\xA0\xC9\x22\xE6\xEC", 16);
    const std::string guid2("\x11\xFD\x01\x7C\xAA\x7B\xD0\x11\x9E\x0C\x00\xA0\xC9\x22\xE6\xEC", 16);
    const std::string directoryGuid("\x6A\x92\x02\x5D\x2E\x21\xD0\x11\x9D\xF9\x00\xA0\xC9\x22\xE6\xEC", 16);
    constexpr std::uint64_t kHeaderSection0 = 0x60, kDirectory = 0x78, kDirectoryHeader = 0x54;
    const std::uint64_t section0 = kDirectory + kDirectoryHeader + kChunk;
    const std::uint64_t fileSize = section0 + contentSize + control.size() + resetTable.size();

    std::string file = "ITSF";
    put32(file, 3);
    put32(file, 0x60);
    put32(file, 1);
    put32(file, 0);
    put32(file, 0x0804);
    file += guid1 + guid2;
    put64(file, kHeaderSection0);
    put64(file, 0x18);
    put64(file, kDirectory);
    put64(file, kDirectoryHeader + kChunk);
    put64(file, section0);
    put32(file, 0x01FE);
    put32(file, 0);
    put64(file, fileSize);
    put32(file, 0);
    put32(file, 0);
    file += "ITSP";
    put32(file, 1);
    put32(file, kDirectoryHeader);
    put32(file, 0x0A);
    put32(file, kChunk);
    put32(file, 2);           // quick-reference density
    put32(file, 1);           // depth: listing chunks only
    put32(file, 0xFFFFFFFF);  // no index chunk
    put32(file, 0);
    put32(file, 0);
    put32(file, 0xFFFFFFFF);
    put32(file, 1);
    put32(file, 0x0804);
    file += directoryGuid;
    put32(file, kDirectoryHeader);
    for (int i = 0; i < 3; ++i) put32(file, 0xFFFFFFFF);
    file += chunk + control + resetTable;
    file.append(reinterpret_cast<const char*>(stream.bytes.data()), stream.bytes.size());
    return file;
}

}  // namespace velmo::test
