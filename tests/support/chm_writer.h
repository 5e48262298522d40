#pragma once
// Small CHM books put together byte by byte, laid out as HTML Help compilers lay them out or, on
// request, as no compiler would. The compressed section is LZX of stored blocks, one block a frame and
// a reset before every frame, which any LZX decoder reads; a frame's bytes in the file are known, so
// a test can damage exactly one.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chm/chm_integers.h"

namespace velmo::test {

struct ChmBookEntry {
    ChmBookEntry(std::string n, std::string d, int s = 1, std::optional<std::uint64_t> length = {},
                 std::optional<std::uint64_t> offset = {})
        : name(std::move(n)), data(std::move(d)), section(s), claimedLength(length), claimedOffset(offset) {}
    std::string name;
    std::string data;
    int section = 1;
    std::optional<std::uint64_t> claimedLength;  // what the directory says instead of the data's size
    std::optional<std::uint64_t> claimedOffset;  // what the directory says instead of where the data lies
};

struct ChmBookPlan {
    std::vector<ChmBookEntry> entries;
    std::optional<std::uint64_t> claimedDirectoryLength;
    std::uint32_t lzxcVersion = 2;
    std::size_t entriesPerChunk = 1000;  // listing chunks hold at most this many entries
    bool loopingChain = false;           // the last listing chunk names the first as the next one
    bool selfPointingIndex = false;      // the directory's root is an index chunk pointing to itself
};

struct ChmBook {
    static constexpr std::uint64_t kFrame = 0x8000;
    static constexpr std::uint64_t kStoredFrame = 16 + kFrame;  // block header, R0-R2, the frame's bytes
    std::string bytes;
    std::uint64_t contentStart = 0;  // where the compressed stream starts in the file
    std::uint64_t frameStart(std::size_t frame) const { return contentStart + frame * kStoredFrame; }
};

namespace chm_writer_detail {

using chm::putLe;

inline void setLe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

struct Listed {
    std::string name;
    std::uint64_t section, offset, length;
};

inline std::string chunk(const char* signature, const std::string& entries, std::size_t count, std::int64_t prev,
                         std::int64_t next) {
    const bool listing = signature[3] == 'L';
    const std::size_t header = listing ? 20 : 8;
    std::string c(signature);
    putLe(c, 4096 - header - entries.size(), 4);  // free space, the entry count at its end included
    if (listing) {
        putLe(c, 0, 4);
        putLe(c, static_cast<std::uint64_t>(prev), 4);
        putLe(c, static_cast<std::uint64_t>(next), 4);
    }
    c += entries;
    c.resize(4094, '\0');
    putLe(c, count, 2);
    return c;
}

}  // namespace chm_writer_detail

inline ChmBook writeChmBook(const ChmBookPlan& plan) {
    using namespace chm_writer_detail;
    constexpr std::uint64_t kFrame = ChmBook::kFrame;

    // Section 1: the entries' bytes one after another, padded to whole frames as compilers pad them.
    std::string section1;
    std::string section0Pages;
    std::vector<Listed> listed;
    for (const ChmBookEntry& e : plan.entries) {
        std::string& into = e.section == 0 ? section0Pages : section1;
        listed.push_back({e.name, static_cast<std::uint64_t>(e.section), e.claimedOffset.value_or(into.size()),
                          e.claimedLength.value_or(e.data.size())});
        into += e.data;
    }
    const std::uint64_t frames = section1.empty() ? 1 : (section1.size() + kFrame - 1) / kFrame;
    std::string padded = section1;
    padded.resize(frames * kFrame, '\0');
    std::string stream;
    for (std::uint64_t f = 0; f < frames; ++f) {
        // Bits, in 16-bit little-endian words: no E8 translation (0), stored block (011), 24-bit size
        // 0x008000, padding; then R0, R1, R2.
        stream += std::string("\x08\x30\x00\x00", 4);
        for (int r = 0; r < 3; ++r) putLe(stream, 1, 4);
        stream += padded.substr(f * kFrame, kFrame);
    }

    std::string control;
    putLe(control, 6, 4);
    control += "LZXC";
    for (std::uint64_t v :
         {std::uint64_t{plan.lzxcVersion}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{1}, std::uint64_t{0}})
        putLe(control, v, 4);
    std::string resetTable;
    for (std::uint64_t v : {2, static_cast<int>(frames), 8, 0x28}) putLe(resetTable, v, 4);
    putLe(resetTable, section1.size(), 8);
    putLe(resetTable, stream.size(), 8);
    putLe(resetTable, kFrame, 8);
    for (std::uint64_t f = 0; f < frames; ++f) putLe(resetTable, f * ChmBook::kStoredFrame, 8);

    // Section 0: control data, reset table, the stored entries, and last the compressed stream, so a
    // book cut short loses the end of its pages as compilers' books do.
    std::string section0 = control + resetTable;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (listed[i].section == 0 && !plan.entries[i].claimedOffset) listed[i].offset += section0.size();
    const std::uint64_t contentOffset = section0.size() + section0Pages.size();
    section0 += section0Pages + stream;
    const std::string storage = "::DataSpace/Storage/MSCompressed/";
    listed.push_back({storage + "ControlData", 0, 0, control.size()});
    listed.push_back({storage + "Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable", 0,
                      control.size(), resetTable.size()});
    listed.push_back({storage + "Content", 0, contentOffset, stream.size()});

    std::vector<std::string> chunks;
    std::string entries;
    std::size_t count = 0;
    auto closeChunk = [&] {
        chunks.push_back(chunk("PMGL", entries, count, static_cast<std::int64_t>(chunks.size()) - 1,
                               static_cast<std::int64_t>(chunks.size()) + 1));
        entries.clear();
        count = 0;
    };
    for (const Listed& l : listed) {
        std::string e;
        chm::putEncint(e, l.name.size());
        e += l.name;
        chm::putEncint(e, l.section);
        chm::putEncint(e, l.offset);
        chm::putEncint(e, l.length);
        if (count == plan.entriesPerChunk || entries.size() + e.size() > 4096 - 22) closeChunk();
        entries += e;
        ++count;
    }
    closeChunk();
    const std::size_t listings = chunks.size();
    setLe(chunks.back(), 16, plan.loopingChain ? 0 : 0xFFFFFFFF, 4);
    if (plan.loopingChain) setLe(chunks.front(), 12, listings - 1, 4);
    std::uint64_t root = 0xFFFFFFFF;
    if (plan.selfPointingIndex) {
        root = listings;
        std::string e;
        chm::putEncint(e, listed.front().name.size());
        e += listed.front().name;
        chm::putEncint(e, root);
        chunks.push_back(chunk("PMGI", e, 1, -1, -1));
    }

    std::string directory = "ITSP";
    for (std::uint64_t v :
         {std::uint64_t{1}, std::uint64_t{0x54}, std::uint64_t{10}, std::uint64_t{4096}, std::uint64_t{2},
          std::uint64_t{plan.selfPointingIndex ? 2u : 1u}, root, std::uint64_t{0}, std::uint64_t{listings - 1},
          std::uint64_t{0xFFFFFFFF}, std::uint64_t{chunks.size()}, std::uint64_t{0x409}})
        putLe(directory, v, 4);
    directory += std::string(16, '\x6A');
    for (std::uint64_t v : {0x54ULL, 0xFFFFFFFFULL, 0xFFFFFFFFULL, 0xFFFFFFFFULL}) putLe(directory, v, 4);
    for (const std::string& c : chunks) directory += c;

    constexpr std::uint64_t kDirectoryOffset = 0x60 + 0x18;
    const std::uint64_t dataOffset = kDirectoryOffset + directory.size();
    ChmBook book;
    std::string& b = book.bytes;
    b = "ITSF";
    for (std::uint64_t v : {3, 0x60, 1, 0, 0x409}) putLe(b, v, 4);
    b += std::string("\x10\xFD\x01\x7C\xAA\x7B\xD0\x11\x9E\x0C\x00\xA0\xC9\x22\xE6\xEC", 16);
    b += std::string("\x11\xFD\x01\x7C\xAA\x7B\xD0\x11\x9E\x0C\x00\xA0\xC9\x22\xE6\xEC", 16);
    putLe(b, 0x60, 8);
    putLe(b, 0x18, 8);
    putLe(b, kDirectoryOffset, 8);
    putLe(b, plan.claimedDirectoryLength.value_or(directory.size()), 8);
    putLe(b, dataOffset, 8);
    putLe(b, 0x01FE, 4);
    putLe(b, 0, 4);
    putLe(b, dataOffset + section0.size(), 8);
    putLe(b, 0, 8);
    b += directory + section0;
    book.contentStart = dataOffset + contentOffset;
    return book;
}

}  // namespace velmo::test
