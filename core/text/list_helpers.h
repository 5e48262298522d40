#pragma once
// Small helpers behind the main window's lists and the colour picker.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// True when an item equals the text, letter case ignored.
bool ListHasItem(std::string_view text, const std::vector<std::string>& items);

// The file list's pattern for a suffix list: the trimmed items joined by ";" ("*.txt;*.htm").
// nullopt for an empty list, which leaves the previous pattern in place.
std::optional<std::string> ApplySuffixPattern(const std::vector<std::string>& suffixes);

// True when the file name matches one of the ";"-separated wildcard patterns ("*" and "?"),
// letter case ignored, as the file lists match them.
bool matchesSuffixPattern(std::string_view fileName, std::string_view pattern);

// The value of a two-character text read as two hexadecimal digits: a digit counts its value, any
// other character its code minus 55 (so "A"-"F" count 10-15). nullopt when the text is shorter.
std::optional<int> HexByteValue(std::string_view twoCharacters);

}  // namespace velmo
