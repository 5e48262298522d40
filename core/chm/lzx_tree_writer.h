#pragma once
// Writing a Huffman tree's code lengths the LZX way: as changes from the lengths the decoder holds
// from the previous block of the reset interval, coded with a small tree of their own (the pretree).

#include <cstdint>
#include <span>

#include "chm/lzx_bit_writer.h"

namespace velmo::chm {

// Writes one run of lengths (the decoder reads the main tree in two runs: the 256 literals, then the
// match symbols). previous and lengths cover the same symbols; previous is what the decoder holds.
void writeLzxLengths(LzxBitWriter& out, std::span<const std::uint8_t> previous, std::span<const std::uint8_t> lengths);

}  // namespace velmo::chm
