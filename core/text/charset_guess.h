#pragma once
// Which of UTF-8 and code page 936 a text from outside is written in.
//
// Validity alone does not tell: many short GBK texts are valid UTF-8 too ("目录" in GBK reads as
// "Ŀ¼"). A text valid in both is read in the encoding that gives the more plausible characters:
// ASCII, the common Chinese characters (GB2312 level 1), Chinese punctuation, and letters of other
// scripts only where they stand inside words of their own script.

#include <string_view>

namespace velmo {

// True when the bytes are to be read as UTF-8: they start with a UTF-8 byte-order mark, or they are
// valid UTF-8 and either not valid code page 936 or more plausible as UTF-8. Pure ASCII is UTF-8.
bool readsAsUtf8(std::string_view bytes);

// The same for the first bytes of a longer text, whose last character may be cut off.
bool startReadsAsUtf8(std::string_view head);

}  // namespace velmo
