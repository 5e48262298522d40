#include "chm/chm_directory_chunks.h"

#include <string_view>

#include "chm/chm_integers.h"

namespace velmo::chm {
namespace {

constexpr std::size_t kListingHeader = 20;
constexpr std::size_t kIndexHeader = 8;
constexpr std::size_t kQuickRefStep = 1 + (1u << kQuickRefDensity);

// One chunk's entries, already encoded, with the offset (from the first entry) of each entry a
// quick reference points to.
struct ChunkBody {
    std::string entries;
    std::vector<std::uint16_t> quickRefs;
    std::size_t count = 0;
    std::string firstName;
};

std::size_t quickRefsFor(std::size_t count) { return count ? (count - 1) / kQuickRefStep : 0; }

// Fills chunks in order, each as far as its entries, their quick references and the entry count at
// its end leave room for.
std::vector<ChunkBody> packEntries(const std::vector<std::string>& encoded, const std::vector<std::string_view>& names,
                                   std::size_t headerSize) {
    std::vector<ChunkBody> chunks;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto fits = [&](const ChunkBody& c) {
            return headerSize + c.entries.size() + encoded[i].size() + 2 + 2 * quickRefsFor(c.count + 1) <= kChunkSize;
        };
        if (chunks.empty() || !fits(chunks.back())) chunks.emplace_back().firstName = names[i];
        ChunkBody& c = chunks.back();
        if (c.count && c.count % kQuickRefStep == 0) c.quickRefs.push_back(static_cast<std::uint16_t>(c.entries.size()));
        c.entries += encoded[i];
        ++c.count;
    }
    return chunks;
}

// The chunk's end: quick references from the last back to the first, then the entry count.
void finishChunk(std::string& chunk, const ChunkBody& body) {
    std::string tail;
    for (auto it = body.quickRefs.rbegin(); it != body.quickRefs.rend(); ++it) put16(tail, *it);
    put16(tail, static_cast<std::uint32_t>(body.count));
    chunk += body.entries;
    chunk.resize(kChunkSize - tail.size(), '\0');
    chunk += tail;
}

}  // namespace

DirectoryChunks buildDirectoryChunks(const std::vector<DirectoryEntry>& sorted) {
    std::vector<std::string> encoded;
    std::vector<std::string_view> names;
    encoded.reserve(sorted.size());
    for (const DirectoryEntry& e : sorted) {
        std::string& s = encoded.emplace_back();
        putEncint(s, e.name.size());
        s += e.name;
        putEncint(s, e.section);
        putEncint(s, e.offset);
        putEncint(s, e.length);
        names.push_back(e.name);
    }
    std::vector<ChunkBody> level = packEntries(encoded, names, kListingHeader);
    if (level.empty()) level.emplace_back();  // readers want at least one chunk, even an empty one

    DirectoryChunks out;
    const auto listings = static_cast<std::uint32_t>(level.size());
    for (std::uint32_t i = 0; i < listings; ++i) {
        std::string chunk = "PMGL";
        put32(chunk, static_cast<std::uint32_t>(kChunkSize - kListingHeader - level[i].entries.size()));
        put32(chunk, 0);
        put32(chunk, i == 0 ? kNoChunk : i - 1);
        put32(chunk, i + 1 == listings ? kNoChunk : i + 1);
        finishChunk(chunk, level[i]);
        out.bytes += chunk;
    }
    out.chunkCount = listings;
    out.lastListing = listings - 1;

    // Each index level names the first entry of every chunk below it, until one chunk holds them all.
    std::uint32_t firstBelow = 0;
    while (level.size() > 1) {
        encoded.clear();
        std::vector<std::string> firstNames;
        for (std::size_t i = 0; i < level.size(); ++i) {
            std::string& s = encoded.emplace_back();
            putEncint(s, level[i].firstName.size());
            s += level[i].firstName;
            putEncint(s, firstBelow + i);
            firstNames.push_back(level[i].firstName);
        }
        names.assign(firstNames.begin(), firstNames.end());
        std::vector<ChunkBody> above = packEntries(encoded, names, kIndexHeader);
        firstBelow = out.chunkCount;
        for (const ChunkBody& body : above) {
            std::string chunk = "PMGI";
            put32(chunk, static_cast<std::uint32_t>(kChunkSize - kIndexHeader - body.entries.size()));
            finishChunk(chunk, body);
            out.bytes += chunk;
        }
        out.chunkCount += static_cast<std::uint32_t>(above.size());
        ++out.depth;
        level = std::move(above);
    }
    if (out.depth > 1) out.indexRoot = out.chunkCount - 1;
    return out;
}

}  // namespace velmo::chm
