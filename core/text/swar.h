#pragma once
// Eight bytes at a time: tests used by the text scanners on their hot paths.

#include <cstdint>
#include <cstring>

namespace velmo::swar {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

inline std::uint64_t load(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Non-zero when some byte of w is zero.
inline std::uint64_t hasZeroByte(std::uint64_t w) { return (w - kOnes) & ~w & kHighBits; }

// Non-zero when some byte of w equals b.
inline std::uint64_t hasByte(std::uint64_t w, unsigned char b) { return hasZeroByte(w ^ (kOnes * b)); }

// How many bytes of w have their high bit set (mask holds only high bits).
inline unsigned countHighBits(std::uint64_t mask) { return static_cast<unsigned>(((mask >> 7) * kOnes) >> 56); }

}  // namespace velmo::swar
