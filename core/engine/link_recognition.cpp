#include "engine/link_recognition.h"

#include <algorithm>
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
    std::string_view prefix;
    long long minLength;    // the pass runs only on texts at least this long
    long long margin;       // it searches while s < N - margin
    long long examineFrom;  // the first examined position is p + examineFrom
    long long fallback;     // an address longer than 300 characters: continue at p + fallback
    bool www;
};

// The passes count positions in characters; the finder works in bytes and counts characters only
// where a rule needs them (the text is valid UTF-8), so a long text is not counted through again
// and again.
class AddressFinder {
public:
    AddressFinder(std::string_view text, const std::function<void()>& keepResponsive)
        : s_(text), lower_(toLowerAscii(text)), responsive_(keepResponsive) {}

    std::vector<std::string> run() {
        if (!atLeastCharsFrom(0, 9)) return {};
        runPass({"http://", 12, 11, 7, 10, false});
        runPass({"ftp://", 11, 10, 6, 9, false});
        runPass({"www.", 0, 8, 7, 7, true});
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
        // s < N - margin, with s counted from 1: at least margin + 2 characters from s on.
        while (s < s_.size() && atLeastCharsFrom(s, pass.margin + 2)) {
            if (responsive_) responsive_();
            const std::size_t p = lower_.find(pass.prefix, s);
            if (p == std::string::npos) return;
            if (pass.www && !isStandaloneWww(p)) {
                // The original loop stepped s by 7 and found this same occurrence again until s passed it;
                // jump there at once so a late occurrence cannot make the pass quadratic.
                const long long behind = charsBetween(s, p);
                s = advance(p, 7 * (behind / 7 + 1) - behind);
                if (s >= s_.size()) return;
                continue;
            }
            // Examination starts right after "http://" or "ftp://", and three characters after "www."
            // (those three are not tested); a position past the end of the text ends the address.
            std::size_t i = advance(p, pass.examineFrom);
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
                add(std::string(s_.substr(p, i - p)));
                s = i;
            } else {
                s = advance(p, pass.fallback);
            }
        }
    }

    bool isStandaloneWww(std::size_t p) const {
        // A position of 7 or less (1-based) means at most six characters before it.
        if (p < 28 && charsBetween(0, p) <= 6) return false;
        const std::string_view before = std::string_view(lower_).substr(0, p);
        return !before.ends_with("http://") && !before.ends_with("ftp://");
    }

    void add(std::string address) {
        if (seen_.insert(toLowerAscii(trimSpaces(address))).second) found_.push_back(std::move(address));
    }

    std::string_view s_;
    std::string lower_;
    const std::function<void()>& responsive_;
    std::vector<std::string> found_;
    std::unordered_set<std::string> seen_;
};

}  // namespace

bool CheckIt(const std::vector<std::string>& found, std::string_view candidate) {
    const std::string key = toLowerAscii(trimSpaces(candidate));
    return std::any_of(found.begin(), found.end(),
                       [&](const std::string& f) { return toLowerAscii(trimSpaces(f)) == key; });
}

std::vector<std::string> findAddresses(std::string_view text, const std::function<void()>& keepResponsive) {
    const std::string valid = validUtf8(text);
    return AddressFinder(valid, keepResponsive).run();
}

std::string anchorAddresses(std::string_view text, const std::vector<std::string>& addresses) {
    std::vector<Replacement> replacements;
    replacements.reserve(addresses.size());
    for (const std::string& u : addresses) replacements.push_back({u, "<a href=\"" + u + "\">" + u + "</a>"});
    return replaceSequentially(text, replacements);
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
