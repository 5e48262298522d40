#include "text/strings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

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

namespace {

// One character's two spellings: its length in bytes and its lower- and upper-case forms, the same
// bytes when it has no other spelling. A byte that starts none of the cased characters stands alone,
// as do the bytes of a sequence cut short by the end of the text.
struct CaseForms {
    std::size_t length = 1;
    std::array<char, 3> lower{};
    std::array<char, 3> upper{};

    bool cased() const { return lower != upper; }
};

CaseForms forms(std::initializer_list<unsigned> lower, std::initializer_list<unsigned> upper) {
    CaseForms f;
    f.length = lower.size();
    std::transform(lower.begin(), lower.end(), f.lower.begin(), [](unsigned b) { return static_cast<char>(b); });
    std::transform(upper.begin(), upper.end(), f.upper.begin(), [](unsigned b) { return static_cast<char>(b); });
    return f;
}

CaseForms caseFormsAt(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t k) -> unsigned {
        return at + k < s.size() ? static_cast<unsigned char>(s[at + k]) : 0u;
    };
    const unsigned b0 = byte(0), b1 = byte(1), b2 = byte(2);
    if (b0 >= 'A' && b0 <= 'Z') return forms({b0 + 0x20}, {b0});
    if (b0 >= 'a' && b0 <= 'z') return forms({b0}, {b0 - 0x20});
    switch (b0) {
        case 0xCE:  // Α-Ο, Π-Ω (U+03A2 is unassigned), α-ο
            if (b1 >= 0x91 && b1 <= 0x9F) return forms({0xCE, b1 + 0x20}, {0xCE, b1});
            if (b1 >= 0xA0 && b1 <= 0xA9 && b1 != 0xA2) return forms({0xCF, b1 - 0x20}, {0xCE, b1});
            if (b1 >= 0xB1 && b1 <= 0xBF) return forms({0xCE, b1}, {0xCE, b1 - 0x20});
            break;
        case 0xCF:  // π-ω; final sigma has no capital of its own and stays as it is
            if (b1 >= 0x80 && b1 <= 0x89 && b1 != 0x82) return forms({0xCF, b1}, {0xCE, b1 + 0x20});
            break;
        case 0xD0:  // Ё, А-П, Р-Я, а-п
            if (b1 == 0x81) return forms({0xD1, 0x91}, {0xD0, 0x81});
            if (b1 >= 0x90 && b1 <= 0x9F) return forms({0xD0, b1 + 0x20}, {0xD0, b1});
            if (b1 >= 0xA0 && b1 <= 0xAF) return forms({0xD1, b1 - 0x20}, {0xD0, b1});
            if (b1 >= 0xB0 && b1 <= 0xBF) return forms({0xD0, b1}, {0xD0, b1 - 0x20});
            break;
        case 0xD1:  // р-я, ё
            if (b1 >= 0x80 && b1 <= 0x8F) return forms({0xD1, b1}, {0xD0, b1 + 0x20});
            if (b1 == 0x91) return forms({0xD1, 0x91}, {0xD0, 0x81});
            break;
        case 0xE2:  // Roman numerals Ⅰ-Ⅿ and ⅰ-ⅿ
            if (b1 == 0x85 && b2 >= 0xA0 && b2 <= 0xAF) return forms({0xE2, 0x85, b2 + 0x10}, {0xE2, 0x85, b2});
            if (b1 == 0x85 && b2 >= 0xB0 && b2 <= 0xBF) return forms({0xE2, 0x85, b2}, {0xE2, 0x85, b2 - 0x10});
            break;
        case 0xEF:  // full-width Ａ-Ｚ and ａ-ｚ
            if (b1 == 0xBC && b2 >= 0xA1 && b2 <= 0xBA) return forms({0xEF, 0xBD, b2 - 0x20}, {0xEF, 0xBC, b2});
            if (b1 == 0xBD && b2 >= 0x81 && b2 <= 0x9A) return forms({0xEF, 0xBD, b2}, {0xEF, 0xBC, b2 + 0x20});
            break;
        default:
            break;
    }
    return forms({b0}, {b0});
}

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

std::string foldCase(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < text.size();) {
        if (isAscii(text[i])) {
            out[i] = toLowerAscii(text[i]);
            ++i;
            continue;
        }
        const CaseForms f = caseFormsAt(text, i);
        std::copy_n(f.lower.begin(), f.length, out.begin() + static_cast<std::ptrdiff_t>(i));
        i += f.length;
    }
    return out;
}

// Both texts are read one character at a time. A cased character is recognised wherever its bytes
// stand, so two texts that fold alike step through characters of equal lengths, and comparing step by
// step is enough.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        if (isAscii(a[i]) && isAscii(b[i])) {
            if (toLowerAscii(a[i]) != toLowerAscii(b[i])) return false;
            ++i;
            continue;
        }
        const CaseForms fa = caseFormsAt(a, i), fb = caseFormsAt(b, i);
        if (fa.length != fb.length || fa.lower != fb.lower) return false;
        i += fa.length;
    }
    return true;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

IgnoreCaseFinder::IgnoreCaseFinder(std::string_view haystack, std::string_view needle)
    : haystack_(haystack), needle_(needle), folded_(foldCase(needle)) {
    exact_ = true;
    for (std::size_t i = 0; i < needle.size() && exact_;) {
        const CaseForms f = caseFormsAt(needle, i);
        exact_ = !f.cased();
        i += f.length;
    }
    if (!needle.empty()) {
        const CaseForms first = caseFormsAt(needle, 0);
        lower_.assign(first.lower.data(), first.length);
        upper_.assign(first.upper.data(), first.length);
    }
}

// The window folded on its own, so nothing past it is ever read, from its second character on (the
// first matched one of its spellings already) against the folded needle.
bool IgnoreCaseFinder::restMatches(std::size_t at) const {
    const std::string_view window = haystack_.substr(at, needle_.size());
    for (std::size_t i = lower_.size(); i < window.size();) {
        if (isAscii(window[i])) {
            if (toLowerAscii(window[i]) != folded_[i]) return false;
            ++i;
            continue;
        }
        const CaseForms f = caseFormsAt(window, i);
        if (!std::equal(f.lower.begin(), f.lower.begin() + static_cast<std::ptrdiff_t>(f.length),
                        folded_.begin() + static_cast<std::ptrdiff_t>(i)))
            return false;
        i += f.length;
    }
    return true;
}

std::size_t IgnoreCaseFinder::find(std::size_t from) {
    constexpr std::size_t npos = std::string_view::npos;
    if (needle_.empty()) return from <= haystack_.size() ? from : npos;
    if (from >= haystack_.size() || needle_.size() > haystack_.size() - from) return npos;
    if (exact_) {
        // Without cased characters letter case plays no part: an exact search is the same and faster.
        const void* hit = ::memmem(haystack_.data() + from, haystack_.size() - from, needle_.data(), needle_.size());
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - haystack_.data()) : npos;
    }
    const auto next = [this](const std::string& spelling, std::size_t at) {
        return spelling.size() == 1 ? haystack_.find(spelling[0], at) : haystack_.find(spelling, at);
    };
    const bool twoSpellings = lower_ != upper_;
    const std::size_t lastStart = haystack_.size() - needle_.size();
    for (;;) {
        if (nextLower_ != npos && (nextLower_ < from || !lowerValid_)) nextLower_ = next(lower_, from);
        if (twoSpellings && nextUpper_ != npos && (nextUpper_ < from || !upperValid_)) nextUpper_ = next(upper_, from);
        lowerValid_ = upperValid_ = true;
        const std::size_t cand = std::min(nextLower_, twoSpellings ? nextUpper_ : npos);
        if (cand == npos || cand > lastStart) return npos;
        if (restMatches(cand)) return cand;
        from = cand + 1;
    }
}

std::size_t findIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    return IgnoreCaseFinder(haystack, needle).find(from);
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
    IgnoreCaseFinder finder(text, needle);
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
