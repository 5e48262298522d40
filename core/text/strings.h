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

// "Letter case ignored" means, everywhere below: every upper-case character code page 936 holds is
// the same as its lower-case form. Those are A-Z, Greek, Cyrillic (with Ё), the Roman numerals and
// full-width Latin letters; Chinese users type all of them, and each has its lower-case form in as many
// UTF-8 bytes as itself, so a match is always as long as the needle. Other characters, and bytes that
// are not valid UTF-8, compare as they are.

// The text with each such upper-case character replaced by its lower-case form; as long as the text.
std::string foldCase(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);

// Finds one needle in one text, letter case ignored, again and again from growing positions. It keeps
// the next place of each spelling of the needle's first character and searches again only past it,
// so a spelling that is rare (or absent) costs one pass over the text, not one per candidate.
class IgnoreCaseFinder {
public:
    IgnoreCaseFinder(std::string_view haystack, std::string_view needle);

    // The first occurrence at or after from; npos when there is none.
    std::size_t find(std::size_t from);

private:
    bool restMatches(std::size_t at) const;

    std::string_view haystack_, needle_;
    std::string folded_;         // the needle with case folded
    std::string lower_, upper_;  // the spellings of its first character (equal when it has only one)
    bool exact_ = false;         // no character of the needle has another spelling
    std::size_t nextLower_ = 0, nextUpper_ = 0;
    bool lowerValid_ = false, upperValid_ = false;
};

// Position of the first occurrence of needle in haystack at or after from, letter case ignored.
// npos when absent.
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
