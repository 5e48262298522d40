#pragma once
// The directory of a CHM file: listing chunks ("PMGL") holding every entry in directory order, and,
// once there is more than one listing chunk, index chunks ("PMGI") above them so readers reach the
// listing chunk of a name by binary search instead of walking the chain.

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::chm {

inline constexpr std::uint32_t kChunkSize = 4096;
inline constexpr std::uint32_t kNoChunk = 0xFFFFFFFF;
// Quick-reference entries mark every (1 + 2^density)th entry of a chunk: every fifth, as HTML Help does.
inline constexpr std::uint32_t kQuickRefDensity = 2;

struct DirectoryEntry {
    std::string name;
    std::uint64_t section = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct DirectoryChunks {
    std::string bytes;  // chunkCount chunks of kChunkSize bytes: the listing chunks first, then the index
    std::uint32_t chunkCount = 0;
    std::uint32_t firstListing = 0;
    std::uint32_t lastListing = 0;
    std::uint32_t indexRoot = kNoChunk;  // kNoChunk when a single listing chunk holds everything
    std::uint32_t depth = 1;             // 1: listing chunks only; each index level adds one
};

// The entries must be in directory order (chm_names.h) and each small enough for a chunk, as names
// that passed checkFileName are.
DirectoryChunks buildDirectoryChunks(const std::vector<DirectoryEntry>& sorted);

}  // namespace velmo::chm
