#pragma once
// A literal or match in the symbols a verbatim block writes, and the Huffman trees that code a run of
// them.

#include <cstdint>
#include <span>
#include <vector>

#include "chm/lzx_format.h"

namespace velmo::chm {

struct LzxToken {
    std::uint32_t extraBits;    // the offset's bits after the main symbol
    std::uint16_t mainSymbol;   // a literal, or 256 + slot * 8 + min(length - 2, 7)
    std::uint16_t length;       // bytes it stands for: 1 for a literal
    std::uint8_t extraCount;    // how many extra bits
    std::uint8_t lengthSymbol;  // length - 9, when the main symbol's length part is 7
};

inline bool hasLengthSymbol(const LzxToken& t) {
    return t.mainSymbol >= kLzxNumChars && ((t.mainSymbol - kLzxNumChars) & 7) == kLzxNumPrimaryLengths;
}

struct LzxTrees {
    std::vector<std::uint8_t> main, length;  // code lengths
};

// The trees that code the tokens in the fewest bits, within the decoders' 16-bit limit.
LzxTrees lzxTreesFor(std::span<const LzxToken> tokens, int windowBits);

}  // namespace velmo::chm
