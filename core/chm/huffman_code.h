#pragma once
// Length-limited Huffman codes in the canonical form LZX decoders rebuild from the code lengths alone.

#include <cstdint>
#include <span>
#include <vector>

namespace velmo::chm {

// Optimal code lengths of at most maxLength bits for the symbol counts (package-merge). A symbol with
// count 0 gets length 0. The code is always complete, as the decoders require: when only one symbol
// occurs, a second one gets a 1-bit code beside it; when none occurs, every length is 0.
// Needs 2^maxLength >= the number of symbols.
std::vector<std::uint8_t> limitedCodeLengths(std::span<const std::uint32_t> counts, unsigned maxLength);

// The canonical codes of the lengths: shorter codes first, and within one length in symbol order.
std::vector<std::uint32_t> canonicalCodes(std::span<const std::uint8_t> lengths);

}  // namespace velmo::chm
