#include "engine/link_recognition.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "engine/sequential_replace.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace velmo {
namespace {

bool endsAddress(char32_t c) {
    switch (c) {
        case ' ': case '"': case '\'': case '<': case '>': case '\r': case '\n': return true;
        default: return isDoubleByteInCp936(c);
    }
}

// The text as valid UTF-8: bytes that are not become U+FFFD, as they would when the page is written.
std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) appendUtf8(out, nextCodePoint(text, pos));
    return out;
}

struct Pass {
    // What starts an address. "https://" shares the pass of "http://", so an address of either kind
    // that holds the other (a redirect, say) is found whole and the one inside it not on its own.
    std::array<std::string_view, 2> prefixes;
    long long minLength;      // the pass runs only on texts at least this long
    long long margin;         // it searches while s < N - margin
    long long examineBeyond;  // the first examined position is that many characters past the prefix
    bool www;
};

// An address longer than 300 characters: the search goes on three characters past its prefix.
constexpr long long kFallbackBeyond = 3;

// The passes count positions in characters; the finder works in bytes and counts characters only
// where a rule needs them (the text is valid UTF-8), so a long text is not counted through again
// and again.
class AddressFinder {
public:
    AddressFinder(std::string_view text, const std::function<void()>& keepResponsive)
        : s_(text), lower_(toLowerAscii(text)), responsive_(keepResponsive) {}

    std::vector<std::string> run() {
        if (!atLeastCharsFrom(0, 9)) return {};
        runPass({{"http://", "https://"}, 12, 11, 0, false});
        runPass({{"ftp://", {}}, 11, 10, 0, false});
        runPass({{"www.", {}}, 0, 8, 3, true});
        return std::move(found_);
    }

private:
    // Whether the text holds at least k characters from the byte offset on.
    bool atLeastCharsFrom(std::size_t byte, long long k) const {
        const std::size_t bytes = s_.size() - std::min(byte, s_.size());
        if (static_cast<long long>(bytes) >= 4 * k) return true;  // no character takes more than four bytes
        if (static_cast<long long>(bytes) < k) return false;
        return static_cast<long long>(countValidUtf8CodePoints(s_.substr(byte))) >= k;
    }

    long long charsBetween(std::size_t from, std::size_t to) const {
        return static_cast<long long>(countValidUtf8CodePoints(s_.substr(from, to - from)));
    }

    // The byte offset a number of characters further on (the end of the text at most).
    std::size_t advance(std::size_t byte, long long chars) const {
        for (long long k = 0; k < chars && byte < s_.size(); ++k) nextCodePoint(s_, byte);
        return std::min(byte, s_.size());
    }

    void runPass(const Pass& pass) {
        if (!atLeastCharsFrom(0, pass.minLength)) return;
        std::size_t s = 0;
        // The next place of each prefix, searched again only once s has passed it, so a prefix that
        // is rare or absent costs one pass over the text.
        std::array<std::size_t, 2> next = {0, 0};
        std::array<bool, 2> known = {false, false};
        // s < N - margin, with s counted from 1: at least margin + 2 characters from s on.
        while (s < s_.size() && atLeastCharsFrom(s, pass.margin + 2)) {
            if (responsive_) responsive_();
            std::size_t p = std::string::npos, prefixLength = 0;
            for (std::size_t k = 0; k < pass.prefixes.size(); ++k) {
                if (pass.prefixes[k].empty()) continue;
                if (!known[k] || (next[k] != std::string::npos && next[k] < s))
                    next[k] = lower_.find(pass.prefixes[k], s);
                known[k] = true;
                if (next[k] < p) p = next[k], prefixLength = pass.prefixes[k].size();
            }
            if (p == std::string::npos) return;
            if (pass.www && !isStandaloneWww(p)) {
                // The original loop stepped s by 7 and found this same occurrence again until s passed it;
                // jump there at once so a late occurrence cannot make the pass quadratic.
                const long long behind = charsBetween(s, p);
                s = advance(p, 7 * (behind / 7 + 1) - behind);
                if (s >= s_.size()) return;
                continue;
            }
            // Examination starts right after a scheme, and three characters after "www." (those three
            // are not tested); a position past the end of the text ends the address.
            const long long prefixChars = static_cast<long long>(prefixLength);  // prefixes are ASCII
            std::size_t i = advance(p, prefixChars + pass.examineBeyond);
            bool ended = false;
            for (int k = 0; k <= 300; ++k) {
                if (i >= s_.size()) {
                    ended = true;
                    break;
                }
                std::size_t next = i;
                if (endsAddress(nextCodePoint(s_, next))) {
                    ended = true;
                    break;
                }
                i = next;
            }
            if (ended) {
                // A scheme with nothing after it names no place; as an address it would also turn the
                // start of every longer address into a link of its own.
                if (pass.www || i > p + prefixLength) add(std::string(s_.substr(p, i - p)));
                s = i;
            } else {
                s = advance(p, prefixChars + kFallbackBeyond);
            }
        }
    }

    bool isStandaloneWww(std::size_t p) const {
        // A position of 7 or less (1-based) means at most six characters before it.
        if (p < 28 && charsBetween(0, p) <= 6) return false;
        const std::string_view before = std::string_view(lower_).substr(0, p);
        return !before.ends_with("http://") && !before.ends_with("https://") && !before.ends_with("ftp://");
    }

    void add(std::string address) {
        if (seen_.insert(foldCase(trimSpaces(address))).second) found_.push_back(std::move(address));
    }

    std::string_view s_;
    std::string lower_;
    const std::function<void()>& responsive_;
    std::vector<std::string> found_;
    std::unordered_set<std::string> seen_;
};

}  // namespace

bool endsAddressAt(std::string_view text, std::size_t end) {
    if (end >= text.size()) return true;
    return endsAddress(nextCodePoint(text, end));
}

bool CheckIt(const std::vector<std::string>& found, std::string_view candidate) {
    const std::string_view key = trimSpaces(candidate);
    return std::any_of(found.begin(), found.end(),
                       [&](const std::string& f) { return equalsIgnoreCase(trimSpaces(f), key); });
}

std::vector<std::string> findAddresses(std::string_view text, const std::function<void()>& keepResponsive) {
    const std::string valid = validUtf8(text);
    return AddressFinder(valid, keepResponsive).run();
}

std::string anchorAddresses(std::string_view text, const std::vector<std::string>& addresses) {
    std::vector<Replacement> replacements;
    replacements.reserve(addresses.size());
    for (const std::string& u : addresses) replacements.push_back({u, "<a href=\"" + u + "\">" + u + "</a>"});
    return replaceSequentially(text, replacements, endsAddressAt);
}

std::string RecgUrl(std::string_view text, const std::function<void()>& keepResponsive) {
    return recognizeLinksInValidUtf8(validUtf8(text), keepResponsive);
}

std::string recognizeLinksInValidUtf8(std::string_view text, const std::function<void()>& keepResponsive) {
    const std::vector<std::string> addresses = AddressFinder(text, keepResponsive).run();
    if (addresses.empty()) return std::string(text);
    return anchorAddresses(text, addresses);
}

}  // namespace velmo
