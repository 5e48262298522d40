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

std::string withoutControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) continue;
        // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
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

namespace {

// Finds a needle in one text, letter case ignored, again and again from growing positions. It keeps
// the next place of each spelling of the first character and searches again only past it, so a
// spelling that is rare (or absent) costs one pass over the text, not one per candidate.
class CaseInsensitiveFinder {
public:
    CaseInsensitiveFinder(std::string_view haystack, std::string_view needle) : haystack_(haystack), needle_(needle) {
        exact_ = std::none_of(needle.begin(), needle.end(),
                              [](char c) { return toLowerAscii(c) >= 'a' && toLowerAscii(c) <= 'z'; });
        if (!needle.empty()) {
            lower_ = toLowerAscii(needle[0]);
            upper_ = static_cast<char>(std::toupper(static_cast<unsigned char>(lower_)));
        }
    }

    std::size_t find(std::size_t from) {
        constexpr std::size_t npos = std::string_view::npos;
        if (needle_.empty()) return from <= haystack_.size() ? from : npos;
        if (from >= haystack_.size() || needle_.size() > haystack_.size() - from) return npos;
        if (exact_) {
            // Without ASCII letters letter case plays no part: an exact search is the same and faster.
            const void* hit = ::memmem(haystack_.data() + from, haystack_.size() - from, needle_.data(), needle_.size());
            return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - haystack_.data()) : npos;
        }
        const std::size_t lastStart = haystack_.size() - needle_.size();
        for (;;) {
            if (nextLower_ != npos && (nextLower_ < from || !lowerValid_)) nextLower_ = haystack_.find(lower_, from);
            if (lower_ != upper_ && nextUpper_ != npos && (nextUpper_ < from || !upperValid_))
                nextUpper_ = haystack_.find(upper_, from);
            lowerValid_ = upperValid_ = true;
            const std::size_t cand = std::min(nextLower_, lower_ != upper_ ? nextUpper_ : npos);
            if (cand == npos || cand > lastStart) return npos;
            if (equalsIgnoreCase(haystack_.substr(cand + 1, needle_.size() - 1), needle_.substr(1))) return cand;
            from = cand + 1;
        }
    }

private:
    std::string_view haystack_, needle_;
    bool exact_ = false;
    char lower_ = 0, upper_ = 0;
    std::size_t nextLower_ = 0, nextUpper_ = 0;
    bool lowerValid_ = false, upperValid_ = false;
};

}  // namespace

std::size_t findIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    return CaseInsensitiveFinder(haystack, needle).find(from);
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
    CaseInsensitiveFinder finder(text, needle);
    return replaceFrom(text, from, needle, replacement,
                       [&finder](std::string_view, std::string_view, std::size_t at) { return finder.find(at); });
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
