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

// A position in the text counted both in characters (1-based, as the passes count) and in bytes.
struct Cursor {
    long long ch = 1;
    std::size_t byte = 0;
};

// Moves the cursor forward to a byte offset at a character boundary (the text is valid UTF-8).
void advanceTo(Cursor& c, std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    if (byte <= c.byte) return;
    c.ch += static_cast<long long>(countValidUtf8CodePoints(text.substr(c.byte, byte - c.byte)));
    c.byte = byte;
}

// The text as valid UTF-8: bytes that are not become U+FFFD, as they would when the page is written.
std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) appendUtf8(out, nextCodePoint(text, pos));
    return out;
}

// Moves the cursor forward by a number of characters (past the end it only counts).
void advanceBy(Cursor& c, std::string_view text, long long chars) {
    for (long long k = 0; k < chars; ++k) {
        if (c.byte < text.size()) nextCodePoint(text, c.byte);
        ++c.ch;
    }
}

struct Pass {
    std::string_view prefix;
    long long minLength;  // the pass runs only on texts at least this long
    long long margin;     // it searches while s < N - margin
    long long examineFrom;  // the first examined position is p + examineFrom
    long long fallback;     // an address longer than 300 characters: continue at p + fallback
    bool www;
};

class AddressFinder {
public:
    AddressFinder(std::string_view text, const std::function<void()>& keepResponsive)
        : s_(text), lower_(toLowerAscii(text)), n_(static_cast<long long>(countValidUtf8CodePoints(text))),
          responsive_(keepResponsive) {}

    std::vector<std::string> run() {
        if (n_ <= 8) return {};
        runPass({"http://", 12, 11, 7, 10, false});
        runPass({"ftp://", 11, 10, 6, 9, false});
        runPass({"www.", 0, 8, 7, 7, true});
        return std::move(found_);
    }

private:
    void runPass(const Pass& pass) {
        if (n_ < pass.minLength) return;
        Cursor s;
        while (s.ch < n_ - pass.margin) {
            if (responsive_) responsive_();
            const std::size_t hit = lower_.find(pass.prefix, s.byte);
            if (hit == std::string::npos) return;
            Cursor p = s;
            advanceTo(p, s_, hit);
            if (pass.www && !isStandaloneWww(p)) {
                // The original loop stepped s by 7 and found this same occurrence again until s passed it;
                // jump there at once so a late occurrence cannot make the pass quadratic.
                const long long target = s.ch + 7 * ((p.ch - s.ch) / 7 + 1);
                s = p;
                advanceBy(s, s_, target - p.ch);
                continue;
            }
            // Examination starts right after "http://" or "ftp://", and three characters after "www."
            // (those three are not tested).
            Cursor i = p;
            advanceBy(i, s_, pass.examineFrom);
            bool ended = false;
            for (int k = 0; k <= 300; ++k) {
                if (i.ch > n_) {
                    ended = true;
                    break;
                }
                std::size_t next = i.byte;
                if (endsAddress(nextCodePoint(s_, next))) {
                    ended = true;
                    break;
                }
                i.byte = next;
                ++i.ch;
            }
            if (ended) {
                add(std::string(s_.substr(p.byte, std::min(i.byte, s_.size()) - p.byte)));
                s = i;
            } else {
                s = p;
                advanceBy(s, s_, pass.fallback);
            }
        }
    }

    bool isStandaloneWww(const Cursor& p) const {
        if (p.ch <= 7) return false;
        const std::string_view before = std::string_view(lower_).substr(0, p.byte);
        return !before.ends_with("http://") && !before.ends_with("ftp://");
    }

    void add(std::string address) {
        if (seen_.insert(toLowerAscii(trimSpaces(address))).second) found_.push_back(std::move(address));
    }

    std::string_view s_;
    std::string lower_;
    long long n_;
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
