#pragma once
// Turning the bytes of one reset interval into literals and matches: for each frame, the cheapest
// path through the bytes as the estimated code lengths price it, over the hash chains' matches and
// the three repeated offsets.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "chm/lzx_match_finder.h"
#include "chm/lzx_token.h"

namespace velmo::chm {

class LzxParser {
public:
    // data: the interval, whose first byte is where the decoder's state was reset.
    LzxParser(std::span<const std::uint8_t> data, int windowBits);

    LzxParser(const LzxParser&) = delete;
    LzxParser& operator=(const LzxParser&) = delete;

    // Appends the tokens for data[begin, end); no match runs past end, so a frame's (or the content's)
    // end can be a token boundary. Calls follow each other without gaps. With `rehearse`, the range is
    // parsed once more before, to price the symbols with the trees that parse would get: better than
    // any guess where no block before has trees to learn from.
    void parse(std::size_t begin, std::size_t end, std::vector<LzxToken>& tokens, bool rehearse = false);

    // Takes the cost of each symbol from the code lengths of the block before, which the next one's
    // are likely to resemble.
    void learnCosts(std::span<const std::uint8_t> mainLengths, std::span<const std::uint8_t> lengthLengths);

    // Without any trees yet: literals cost what their share of the bytes says, matches a guess.
    void estimateCosts(std::span<const std::uint8_t> bytes);

private:
    using Offsets = std::array<std::uint32_t, 3>;  // the repeated offsets, most recent first

    // How the cheapest path found so far reaches a position, and the repeated offsets it leaves.
    struct Step {
        int cost;
        std::uint32_t offset;  // 0 for a literal
        std::uint32_t length;
        Offsets repeated;
    };

    void findMatches(std::size_t begin, std::size_t end);
    void findCheapestPath(std::size_t begin, std::size_t end);
    void emitPath(std::size_t begin, std::size_t end, std::vector<LzxToken>& tokens);
    int matchCost(std::uint32_t length, unsigned slot) const;

    std::span<const std::uint8_t> data_;
    int windowBits_;
    LzxMatchFinder finder_;
    Offsets repeated_ = {1, 1, 1};
    // In sixteenths of a bit, so that literal costs estimated from counts keep their fractions.
    std::vector<int> mainCost_;
    std::vector<int> lengthCost_;
    // For the range being parsed: the matches found at each position (from matchesAt_[i] up to
    // matchesAt_[i + 1]) and the cheapest way to each position.
    std::vector<LzxMatch> matches_;
    std::vector<std::uint32_t> matchesAt_;
    std::vector<Step> steps_;
};

}  // namespace velmo::chm
