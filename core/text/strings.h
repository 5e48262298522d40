#pragma once
// String helpers shared by the whole core. "Trim" removes space characters only; tabs stay.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

inline constexpr std::string_view kCrLf = "\r\n";

std::string_view trimSpaces(std::string_view text);
inline bool isBlank(std::string_view text) { return trimSpaces(text).empty(); }

// The text without control characters (C0 but the tab, DEL, C1): what must never reach a title, a
// contents entry or a file name. Line ends count as control characters here.
std::string withoutControlCharacters(std::string_view text);

char toLowerAscii(char c);
std::string toLowerAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);

// Position of the first occurrence of needle in haystack at or after from, letter case ignored
// (ASCII letters; other characters compare as they are). npos when absent.
std::size_t findIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Every occurrence of needle replaced, scanning left to right without rescanning replaced text.
std::string replaceAll(std::string_view text, std::string_view needle, std::string_view replacement);
std::string replaceAllIgnoreCase(std::string_view text, std::string_view needle, std::string_view replacement);

// The text with every occurrence at or after `from` replaced, letter case ignored; nullopt when there
// is none, so a long text that holds no occurrence is never copied.
std::optional<std::string> replaceAllIgnoreCaseFrom(std::string_view text, std::size_t from, std::string_view needle,
                                                    std::string_view replacement);

// Splits at every occurrence of the separator; an empty text gives one empty piece.
std::vector<std::string> splitAll(std::string_view text, std::string_view separator);

std::string joinStrings(const std::vector<std::string>& items, std::string_view separator);

// Whole number from the leading digits after trimming spaces; nullopt when there are none.
bool parseLeadingInteger(std::string_view text, long long& value);

}  // namespace velmo
