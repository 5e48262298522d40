#include "text/strings.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace velmo {

std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

char toLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = toLowerAscii(c);
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toLowerAscii(a[i]) != toLowerAscii(b[i])) return false;
    return true;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::size_t findIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    if (from >= haystack.size() || needle.size() > haystack.size() - from) return std::string_view::npos;
    // Without ASCII letters letter case plays no part: an exact search is the same and much faster.
    if (std::none_of(needle.begin(), needle.end(), [](char c) { return toLowerAscii(c) >= 'a' && toLowerAscii(c) <= 'z'; })) {
        const void* hit = ::memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data()) : std::string_view::npos;
    }
    const char first = toLowerAscii(needle[0]);
    const char firstUpper = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
    const std::size_t lastStart = haystack.size() - needle.size();
    for (std::size_t i = from; i <= lastStart;) {
        // Jump to the next candidate for the first character with memchr-speed searches.
        const std::size_t a = haystack.find(first, i);
        const std::size_t b = first != firstUpper ? haystack.find(firstUpper, i) : std::string_view::npos;
        const std::size_t cand = std::min(a, b);
        if (cand == std::string_view::npos || cand > lastStart) return std::string_view::npos;
        if (equalsIgnoreCase(haystack.substr(cand + 1, needle.size() - 1), needle.substr(1))) return cand;
        i = cand + 1;
    }
    return std::string_view::npos;
}

namespace {

// The text with every occurrence at or after `from` replaced, or nullopt when there is none (so the
// caller keeps its text without a copy).
template <class Finder>
std::optional<std::string> replaceFrom(std::string_view text, std::size_t from, std::string_view needle,
                                       std::string_view replacement, Finder find) {
    if (needle.empty()) return std::nullopt;
    std::size_t hit = find(text, needle, from);
    if (hit == std::string_view::npos) return std::nullopt;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t pos = 0;
    for (; hit != std::string_view::npos; hit = find(text, needle, pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        pos = hit + needle.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::size_t findExact(std::string_view h, std::string_view n, std::size_t from) { return h.find(n, from); }

}  // namespace

std::string replaceAll(std::string_view text, std::string_view needle, std::string_view replacement) {
    return replaceFrom(text, 0, needle, replacement, findExact).value_or(std::string(text));
}

std::string replaceAllIgnoreCase(std::string_view text, std::string_view needle, std::string_view replacement) {
    return replaceAllIgnoreCaseFrom(text, 0, needle, replacement).value_or(std::string(text));
}

std::optional<std::string> replaceAllIgnoreCaseFrom(std::string_view text, std::size_t from, std::string_view needle,
                                                    std::string_view replacement) {
    return replaceFrom(text, from, needle, replacement,
                       [](std::string_view h, std::string_view n, std::size_t at) { return findIgnoreCase(h, n, at); });
}

std::vector<std::string> splitAll(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (std::size_t hit = text.find(separator); hit != std::string_view::npos && !separator.empty();
         hit = text.find(separator, pos)) {
        pieces.emplace_back(text.substr(pos, hit - pos));
        pos = hit + separator.size();
    }
    pieces.emplace_back(text.substr(pos));
    return pieces;
}

std::string joinStrings(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out.append(separator);
        out.append(items[i]);
    }
    return out;
}

bool parseLeadingInteger(std::string_view text, long long& value) {
    text = trimSpaces(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (v > 100000000000000LL) return false;  // far beyond any value the system stores
        v = v * 10 + (text[i++] - '0');
    }
    if (i == digitsStart) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace velmo
