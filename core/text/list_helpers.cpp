#include "text/list_helpers.h"

#include "text/strings.h"

namespace velmo {
namespace {

bool wildcardMatch(std::string_view name, std::string_view pattern) {
    // Iterative match with one backtrack point for the last "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || toLowerAscii(pattern[p]) == toLowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool ListHasItem(std::string_view text, const std::vector<std::string>& items) {
    for (const std::string& item : items)
        if (equalsIgnoreCase(item, text)) return true;
    return false;
}

std::optional<std::string> ApplySuffixPattern(const std::vector<std::string>& suffixes) {
    if (suffixes.empty()) return std::nullopt;
    std::string pattern;
    for (const std::string& item : suffixes) {
        pattern.append(trimSpaces(item));
        pattern.push_back(';');
    }
    pattern.pop_back();
    return pattern;
}

bool matchesSuffixPattern(std::string_view fileName, std::string_view pattern) {
    for (const std::string& one : splitAll(pattern, ";")) {
        const std::string_view p = trimSpaces(one);
        if (!p.empty() && wildcardMatch(fileName, p)) return true;
    }
    return false;
}

std::optional<int> HexByteValue(std::string_view twoCharacters) {
    if (twoCharacters.size() < 2) return std::nullopt;
    auto digit = [](char c) {
        return (c >= '0' && c <= '9') ? c - '0' : static_cast<int>(static_cast<unsigned char>(c)) - 55;
    };
    return digit(twoCharacters[0]) * 16 + digit(twoCharacters[1]);
}

}  // namespace velmo
