#pragma once
// The two ways a CHM file stores numbers: fixed-width little-endian fields in its headers, and the
// directory's variable-length ENCINT (seven bits a byte, most significant group first, the high bit set
// on every byte but the last), which keeps the many small offsets and lengths of a listing short.

#include <cstdint>
#include <string>

namespace velmo::chm {

inline void putLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void put16(std::string& out, std::uint32_t value) { putLe(out, value, 2); }
inline void put32(std::string& out, std::uint32_t value) { putLe(out, value, 4); }
inline void put64(std::string& out, std::uint64_t value) { putLe(out, value, 8); }

inline void putEncint(std::string& out, std::uint64_t value) {
    char groups[10];
    int n = 0;
    do {
        groups[n++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n-- > 1) out += static_cast<char>(groups[n] | 0x80);
    out += groups[0];
}

}  // namespace velmo::chm
