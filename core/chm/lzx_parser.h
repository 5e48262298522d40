#pragma once
// Turning the bytes of one reset interval into literals and matches: hash-chain matches and the
// three repeated offsets, chosen by their estimated cost in bits, with one step of lazy evaluation.

#include <cstdint>
#include <span>
#include <vector>

#include "chm/lzx_match_finder.h"

namespace velmo::chm {

// One literal or match, already in the symbols a verbatim block writes.
struct LzxToken {
    std::uint32_t extraBits;    // the offset's bits after the main symbol
    std::uint16_t mainSymbol;   // a literal, or 256 + slot * 8 + min(length - 2, 7)
    std::uint16_t length;       // bytes it stands for: 1 for a literal
    std::uint8_t extraCount;    // how many extra bits
    std::uint8_t lengthSymbol;  // length - 9, when the main symbol's length part is 7
};

class LzxParser {
public:
    // data: the interval, whose first byte is where the decoder's state was reset.
    LzxParser(std::span<const std::uint8_t> data, int windowBits);

    // Appends the tokens for data[begin, end); no match runs past end, so a frame's (or the content's)
    // end can be a token boundary. Calls follow each other without gaps.
    void parse(std::size_t begin, std::size_t end, std::vector<LzxToken>& tokens);

    // Takes the cost of each symbol from code lengths: those of a trial parse of the same bytes, or of
    // the block before, which the next one's are likely to resemble.
    void learnCosts(std::span<const std::uint8_t> mainLengths, std::span<const std::uint8_t> lengthLengths);

    // Without any trees yet: literals cost what their share of the bytes says, matches a guess.
    void estimateCosts(std::span<const std::uint8_t> bytes);

private:
    struct Choice {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        int gain = 0;  // sixteenths of a bit saved against literals, as far as the costs tell
    };

    Choice bestAt(std::size_t pos, std::size_t end);
    int matchCost(std::uint32_t length, unsigned slot) const;
    unsigned slotFor(std::uint32_t offset) const;
    void emitMatch(const Choice& choice, std::vector<LzxToken>& tokens);

    std::span<const std::uint8_t> data_;
    LzxMatchFinder finder_;
    std::uint32_t repeated_[3] = {1, 1, 1};
    // In sixteenths of a bit, so that literal costs estimated from counts keep their fractions.
    std::vector<int> mainCost_;
    std::vector<int> lengthCost_;
    // The cost of the literals before each position of the range being parsed, from its start.
    std::vector<int> literalCostBefore_;
    std::size_t rangeBegin_ = 0;
};

}  // namespace velmo::chm
