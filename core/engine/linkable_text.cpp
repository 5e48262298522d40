#include "engine/linkable_text.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/strings.h"

namespace velmo {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Elements whose content is never plain text to a browser: it is code, or shown exactly as written.
constexpr std::array<std::string_view, 4> kRawTextElements = {"script", "style", "textarea", "title"};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return equalsIgnoreCase(name, n); });
}

// One pass over the text, markup by markup; between two pieces of markup lies plain text.
class Scanner {
public:
    explicit Scanner(std::string_view html) : s_(html) {}

    void run() {
        std::size_t pos = 0, textFrom = 0;
        while (pos < s_.size()) {
            const std::size_t lt = s_.find('<', pos);
            if (lt == npos) break;
            if (!startsMarkup(lt)) {
                pos = lt + 1;
                continue;
            }
            plainText(textFrom, lt);
            pos = textFrom = markupEnd(lt);
        }
        plainText(textFrom, s_.size());
    }

    std::vector<TextSpan> takeSpans() { return std::move(spans_); }

    // Nothing left open at the end: no tag, comment or raw text element, and no anchor.
    bool closed() const { return closed_ && !inAnchor_; }

private:
    char at(std::size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

    // A '<' before anything else a browser shows as it is; "</" at the very end, too.
    bool startsMarkup(std::size_t lt) const {
        const char c1 = at(lt + 1);
        return isAsciiLetter(c1) || c1 == '!' || c1 == '?' || (c1 == '/' && lt + 2 < s_.size());
    }

    // Just past the markup that starts at lt.
    std::size_t markupEnd(std::size_t lt) {
        const char c1 = at(lt + 1);
        if (isAsciiLetter(c1)) {
            const std::string_view name = tagName(lt + 1);
            const std::size_t end = tagEnd(lt);
            startTag(name);
            return isOneOf(name, kRawTextElements) ? rawTextEnd(name, end) : end;
        }
        if (c1 == '/') {
            const char c2 = at(lt + 2);
            if (isAsciiLetter(c2)) {
                endTag(tagName(lt + 2));
                return tagEnd(lt);
            }
            if (c2 == '>') return lt + 3;
            return closeAt(s_.find('>', lt + 2), 1);
        }
        // "<!-->" and "<!--->" close at once, as browsers take them.
        if (c1 == '!' && s_.substr(lt + 2, 2) == "--") return closeAt(s_.find("-->", lt + 2), 3);
        return closeAt(s_.find('>', lt + 2), 1);
    }

    std::string_view tagName(std::size_t from) const {
        std::size_t end = from;
        while (end < s_.size() && !isHtmlSpace(s_[end]) && s_[end] != '/' && s_[end] != '>') ++end;
        return s_.substr(from, end - from);
    }

    // Just past the '>' that closes the tag at lt; a value quoted after '=' may hold '>'.
    std::size_t tagEnd(std::size_t lt) {
        std::size_t i = lt + 1;
        while (i < s_.size()) {
            const char c = s_[i++];
            if (c == '>') return i;
            if (c != '=') continue;
            while (i < s_.size() && isHtmlSpace(s_[i])) ++i;
            if (i < s_.size() && (s_[i] == '"' || s_[i] == '\'')) {
                const std::size_t close = s_.find(s_[i], i + 1);
                if (close == npos) break;
                i = close + 1;
            }
        }
        closed_ = false;
        return s_.size();
    }

    // Where the end tag of a raw text element begins; its content up to there is nobody's text.
    std::size_t rawTextEnd(std::string_view name, std::size_t from) {
        const std::string close = "</" + std::string(name);
        for (std::size_t hit = findIgnoreCase(s_, close, from); hit != npos; hit = findIgnoreCase(s_, close, hit + 1)) {
            const char next = at(hit + close.size());
            if (hit + close.size() == s_.size() || isHtmlSpace(next) || next == '/' || next == '>') return hit;
        }
        closed_ = false;
        return s_.size();
    }

    std::size_t closeAt(std::size_t found, std::size_t length) {
        if (found != npos) return found + length;
        closed_ = false;
        return s_.size();
    }

    void startTag(std::string_view name) {
        if (equalsIgnoreCase(name, "a")) inAnchor_ = true;
    }

    void endTag(std::string_view name) {
        if (equalsIgnoreCase(name, "a")) inAnchor_ = false;
    }

    void plainText(std::size_t begin, std::size_t end) {
        if (begin < end && !inAnchor_) spans_.push_back({begin, end});
    }

    std::string_view s_;
    bool inAnchor_ = false;
    bool closed_ = true;
    std::vector<TextSpan> spans_;
};

}  // namespace

std::vector<TextSpan> linkableSpans(std::string_view html) {
    Scanner scanner(html);
    scanner.run();
    return scanner.takeSpans();
}

bool isSelfContainedMarkup(std::string_view html) {
    if (html.empty()) return false;
    Scanner scanner(html);
    scanner.run();
    return scanner.closed() && scanner.takeSpans().empty();
}

}  // namespace velmo
