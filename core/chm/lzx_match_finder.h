#pragma once
// Finding earlier occurrences of the bytes at a position: hash chains over three-byte prefixes,
// reaching no further back than the window allows.

#include <cstdint>
#include <span>
#include <vector>

namespace velmo::chm {

struct LzxMatch {
    std::uint32_t length = 0;  // 0: none found
    std::uint32_t offset = 0;  // distance back from the position
};

class LzxMatchFinder {
public:
    // data: everything matches may refer to; maxOffset: the window's reach. The search follows at
    // most chainDepth earlier occurrences and stops early at a match of niceLength.
    LzxMatchFinder(std::span<const std::uint8_t> data, std::uint32_t maxOffset, unsigned chainDepth,
                   std::uint32_t niceLength);

    // Makes every position before `end` findable, in order.
    void insertUpTo(std::size_t end);

    // Earlier occurrences of the bytes at pos, at most maxLength long, nearest first, each longer than
    // the one before (a nearer one costs fewer offset bits, a longer one saves more literals).
    // Positions from pos on must not have been inserted yet. Returns how many were stored.
    std::size_t find(std::size_t pos, std::uint32_t maxLength, std::span<LzxMatch> found) const;

    // How many bytes at pos equal those `offset` back, up to maxLength.
    std::uint32_t matchLength(std::size_t pos, std::uint32_t offset, std::uint32_t maxLength) const;

private:
    std::uint32_t hashAt(std::size_t pos) const;

    std::span<const std::uint8_t> data_;
    std::uint32_t maxOffset_;
    unsigned chainDepth_;
    std::uint32_t niceLength_;
    std::size_t inserted_ = 0;
    std::vector<std::uint32_t> head_;
    std::vector<std::uint32_t> previous_;  // a ring over the window: the same slot is reused once out of reach
    std::uint32_t ringMask_;
};

}  // namespace velmo::chm
