#pragma once
// Code page 936 on disk, UTF-8 in memory.
//
// Decoding reads GBK two-byte codes and GB18030 four-byte codes, with 0x80 as the euro sign (as code
// page 936 has it). A byte that starts no valid code becomes U+FFFD and decoding goes on with the
// next byte, so bad input never stops a file short.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

std::string cp936ToUtf8(std::string_view bytes);

// Lossless: a character outside GBK is written in its GB18030 four-byte form.
std::string utf8ToCp936(std::string_view utf8);

// For changing a file without touching what cannot be read: a byte that starts no valid code becomes
// a kept byte (see utf8.h) instead of U+FFFD, and utf8ToCp936KeepingBytes writes it back as it was.
std::string cp936ToUtf8KeepingBytes(std::string_view bytes);
std::string utf8ToCp936KeepingBytes(std::string_view utf8);

// GBK only: a character outside GBK becomes a numeric character reference "&#N;". For pages.
std::string utf8ToGbkWithReferences(std::string_view utf8);

// True when code page 936 stores the character in two bytes (every Chinese character, for instance).
// Characters it cannot hold at all count as single bytes, as the system's conversion makes them "?".
bool isDoubleByteInCp936(char32_t cp);

// The two-byte code of a character (lead byte high), or 0 when code page 936 has none for it.
std::uint16_t cp936DoubleByteCode(char32_t cp);

// True when every byte belongs to a character of code page 936 (decoding would need no U+FFFD).
bool isValidCp936(std::string_view bytes);

}  // namespace velmo
