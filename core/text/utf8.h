#pragma once
// Small UTF-8 helpers. Strings in memory are UTF-8; these never throw on bad input.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// True when the bytes are strictly valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

void appendUtf8(std::string& out, char32_t cp);

// The bytes as valid UTF-8: every byte that starts no valid sequence becomes U+FFFD.
std::string toValidUtf8(std::string_view bytes);

// Kept bytes: a byte 0x80-0xFF that a decoder could not read, carried through text as the lone
// surrogate U+DC80-U+DCFF (as Python's "surrogateescape" does) so that writing the text back restores
// it. No valid text holds a lone surrogate, so nothing else turns into a byte.
inline constexpr char32_t kKeptByteFirst = 0xDC80;

// The byte kept by the three bytes at pos, or -1 when they are no kept byte.
int keptByteAt(std::string_view text, std::size_t pos);

// UTF-8 whose invalid bytes are kept, and back.
std::string utf8KeepingBytes(std::string_view bytes);
std::string restoreKeptBytes(std::string_view text);

// Decodes the code point at pos and advances pos; an invalid byte yields U+FFFD and advances by one.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

// Number of code points.
std::size_t utf8Length(std::string_view text);

// Number of code points of valid UTF-8, counted fast (every byte that is not a continuation byte).
std::size_t countValidUtf8CodePoints(std::string_view validText);

// Byte offset of the code point with the given 0-based index (text.size() when past the end).
std::size_t utf8Offset(std::string_view text, std::size_t charIndex);

inline bool startsWithUtf8Bom(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
           static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF;
}

}  // namespace velmo
