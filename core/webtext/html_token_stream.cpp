#include "webtext/html_token_stream.h"

#include <algorithm>
#include <optional>

#include "text/utf8.h"
#include "webtext/html_entities.h"

namespace velmo {
namespace {

constexpr std::size_t kTextPiece = 64 * 1024;
constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxReference = 32;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Elements whose content is raw text up to their end tag; title and textarea decode references in it.
bool isRawTextElement(std::string_view name) {
    for (std::string_view raw : {"script", "style", "xmp", "iframe", "noembed", "noframes", "noscript", "title", "textarea"})
        if (name == raw) return true;
    return false;
}

}  // namespace

void HtmlTokenStream::feed(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (state_ == State::Data) {
            // Character data runs up to the next tag or reference in one go.
            const std::size_t stop = s.find_first_of("<&", i);
            const std::size_t end = stop == std::string_view::npos ? s.size() : stop;
            text_.append(s.substr(i, end - i));
            if (text_.size() >= kTextPiece) flushText();
            i = end;
            if (i == s.size()) break;
        }
        switch (state_) {
            case State::Data: dataChar(s[i]); break;
            case State::RawText: rawChar(s[i]); break;
            case State::Reference: referenceChar(s[i]); break;
            case State::TagOpen:
            case State::TagName: tagNameChar(s[i]); break;
            case State::Attributes:
            case State::AttributeValue: attributeChar(s[i]); break;
            case State::MarkupDeclaration:
                markup_ += s[i];
                if (markup_ == "--") {
                    state_ = State::Comment;
                    dashes_ = 0;
                    commentChars_ = 0;
                } else if (markup_ != "-") {
                    state_ = s[i] == '>' ? State::Data : State::Bogus;
                }
                break;
            case State::Comment: {
                const char c = s[i];
                // "-->" ends it; so do the abrupt "<!-->" and "<!--->", as browsers read them.
                if (c == '>' && (dashes_ >= 2 || commentChars_ == 0 || (commentChars_ == 1 && dashes_ == 1))) {
                    state_ = State::Data;
                } else {
                    dashes_ = c == '-' ? dashes_ + 1 : 0;
                    ++commentChars_;
                }
                break;
            }
            case State::Bogus:
                if (s[i] == '>') state_ = State::Data;
                break;
        }
        ++i;
    }
}

void HtmlTokenStream::dataChar(char c) {
    if (c == '&') {
        reference_.clear();
        afterReference_ = State::Data;
        state_ = State::Reference;
    } else if (c == '<') {
        state_ = State::TagOpen;
        name_.clear();
        endTag_ = false;
    } else {
        text_ += c;
    }
}

void HtmlTokenStream::tagNameChar(char c) {
    if (state_ == State::TagOpen) {
        if (c == '!') {
            markup_.clear();
            state_ = State::MarkupDeclaration;
        } else if (c == '/' && !endTag_) {
            endTag_ = true;
        } else if (c == '?' || (endTag_ && !isAsciiLetter(c))) {
            state_ = c == '>' ? State::Data : State::Bogus;
        } else if (isAsciiLetter(c)) {
            name_ += lower(c);
            state_ = State::TagName;
        } else {
            // Not a tag after all: the "<" is text.
            text_ += '<';
            state_ = State::Data;
            dataChar(c);
        }
        return;
    }
    if (c == '>') {
        endTag();
    } else if (isSpace(c) || c == '/') {
        state_ = State::Attributes;
        afterEquals_ = false;
    } else if (name_.size() < kMaxName) {
        name_ += lower(c);
    }
}

void HtmlTokenStream::attributeChar(char c) {
    if (state_ == State::AttributeValue) {
        if (c == quote_) {
            state_ = State::Attributes;
            afterEquals_ = false;
        }
        return;
    }
    if (c == '>') {
        endTag();
    } else if (c == '=') {
        afterEquals_ = true;
    } else if ((c == '"' || c == '\'') && afterEquals_) {
        quote_ = c;
        state_ = State::AttributeValue;
    } else if (!isSpace(c)) {
        afterEquals_ = false;
    }
}

void HtmlTokenStream::endTag() {
    flushText();
    state_ = State::Data;
    if (endTag_) {
        // "</br>" breaks the line as "<br>" does, as browsers read it.
        if (name_ == "br") out_.startElement(name_);
        else out_.endElement(name_);
        return;
    }
    out_.startElement(name_);
    if (isRawTextElement(name_)) {
        rawEnd_ = "</" + name_;
        rawMatched_ = 0;
        rawDecodes_ = name_ == "title" || name_ == "textarea";
        state_ = State::RawText;
    }
}

void HtmlTokenStream::rawChar(char c) {
    if (rawMatched_ == rawEnd_.size()) {
        // The whole "</name" has been read: a space, "/" or ">" makes it the end tag.
        if (isSpace(c) || c == '/' || c == '>') {
            flushText();
            name_ = rawEnd_.substr(2);
            endTag_ = true;
            state_ = State::Attributes;
            afterEquals_ = false;
            if (c == '>') endTag();
            return;
        }
    } else if (lower(c) == rawEnd_[rawMatched_]) {
        ++rawMatched_;
        return;
    }
    // No end tag: what was taken for one is text, and this character may begin a new try.
    text_.append(rawEnd_.substr(0, rawMatched_));
    rawMatched_ = 0;
    if (c == '<') {
        rawMatched_ = 1;
    } else if (c == '&' && rawDecodes_) {
        reference_.clear();
        afterReference_ = State::RawText;
        state_ = State::Reference;
    } else {
        text_ += c;
    }
    if (text_.size() >= kTextPiece) flushText();
}

void HtmlTokenStream::referenceChar(char c) {
    const bool fits = reference_.size() < kMaxReference;
    if (c == ';') {
        endReference(true);
        return;
    }
    if (fits && (isAsciiLetter(c) || isAsciiDigit(c) || (c == '#' && reference_.empty()))) {
        reference_ += c;
        return;
    }
    endReference(false);
    // The character that ended the reference is read where the reference stood.
    if (state_ == State::RawText) rawChar(c);
    else dataChar(c);
}

void HtmlTokenStream::endReference(bool terminated) {
    state_ = afterReference_;
    std::optional<char32_t> decoded;
    if (!reference_.empty() && reference_[0] == '#') {
        const bool hex = reference_.size() > 1 && (reference_[1] == 'x' || reference_[1] == 'X');
        const std::string digits = reference_.substr(hex ? 2 : 1);
        unsigned long long value = 0;
        bool any = false;
        for (char d : digits) {
            int v = isAsciiDigit(d) ? d - '0' : (hex && isAsciiLetter(d) && lower(d) <= 'f') ? lower(d) - 'a' + 10 : -1;
            if (v < 0) {
                any = false;
                break;
            }
            value = std::min<unsigned long long>(value * (hex ? 16 : 10) + static_cast<unsigned>(v), 0x110000);
            any = true;
        }
        if (any) decoded = numericReference(value);
    } else if (terminated || isLegacyReference(reference_)) {
        decoded = namedReference(reference_);
    }
    if (decoded) {
        appendUtf8(text_, *decoded);
    } else {
        text_ += '&';
        text_ += reference_;
        if (terminated) text_ += ';';
    }
}

void HtmlTokenStream::flushText() {
    if (text_.empty()) return;
    // Raw text of hidden elements is handed over too: the builder knows what it does not show.
    out_.text(text_);
    text_.clear();
}

void HtmlTokenStream::finish() {
    if (state_ == State::Reference) endReference(false);
    if (state_ == State::TagOpen) text_ += '<';
    if (state_ == State::RawText) text_.append(rawEnd_.substr(0, rawMatched_));
    flushText();
    out_.finish();
}

}  // namespace velmo
