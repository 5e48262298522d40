#pragma once
// The fixed numbers of the LZX bit stream as it stands in a CHM's compressed section, and the mapping
// between match offsets and the position slots the main tree codes them with.

#include <array>
#include <cstdint>

namespace velmo::chm {

// The decoder produces output in frames of this size and realigns the bit stream to 16 bits after
// each; the reset table records where each frame's bits begin.
inline constexpr std::uint32_t kLzxFrameSize = 32768;

inline constexpr int kLzxMinWindowBits = 15;
inline constexpr int kLzxMaxWindowBits = 21;

inline constexpr unsigned kLzxMinMatch = 2;
inline constexpr unsigned kLzxMaxMatch = 257;

inline constexpr unsigned kLzxNumChars = 256;
// A match's main symbol carries min(length - 2, 7); 7 means the length tree gives the rest.
inline constexpr unsigned kLzxNumPrimaryLengths = 7;
inline constexpr unsigned kLzxNumSecondaryLengths = 249;
inline constexpr unsigned kLzxPretreeSymbols = 20;

// Both decoders build their tables for codes of up to 16 bits; the pretree's lengths are stored in 4
// bits, so 15 is its limit.
inline constexpr unsigned kLzxMaxCodeLength = 16;
inline constexpr unsigned kLzxMaxPretreeCodeLength = 15;

inline constexpr unsigned kLzxBlockTypeVerbatim = 1;

// Slots 0-2 stand for the three most recently used offsets; from slot 3 on a slot codes the
// "formatted" offset (offset + 2) as its base plus extra bits.
inline constexpr unsigned kLzxRepeatedOffsets = 3;

constexpr unsigned lzxPositionSlots(int windowBits) {
    // The first slot whose base reaches the window size, as the decoders count them.
    constexpr unsigned slots[] = {30, 32, 34, 36, 38, 42, 50};
    return slots[windowBits - kLzxMinWindowBits];
}

constexpr unsigned lzxMainSymbols(int windowBits) {
    return kLzxNumChars + 8 * lzxPositionSlots(windowBits);
}

// The farthest a match may reach back: the largest formatted offset the last slot holds, less 2.
constexpr std::uint32_t lzxMaxOffset(int windowBits) {
    return (std::uint32_t{1} << windowBits) - 3;
}

constexpr unsigned lzxExtraBits(unsigned slot) {
    return slot < 4 ? 0 : slot < 36 ? slot / 2 - 1 : 17;
}

inline constexpr std::array<std::uint32_t, 50> kLzxPositionBase = [] {
    std::array<std::uint32_t, 50> base{};
    for (unsigned s = 1; s < base.size(); ++s) base[s] = base[s - 1] + (std::uint32_t{1} << lzxExtraBits(s - 1));
    return base;
}();

// The slot of a formatted offset (3 and up).
constexpr unsigned lzxSlotOf(std::uint32_t formattedOffset) {
    if (formattedOffset < 4) return formattedOffset;
    if (formattedOffset >= 262144) return 36 + ((formattedOffset - 262144) >> 17);
    unsigned top = 31;
    while (!(formattedOffset >> top)) --top;
    return 2 * top + ((formattedOffset >> (top - 1)) & 1);
}

}  // namespace velmo::chm
