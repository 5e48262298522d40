#include "webtext/page_text_builder.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"

namespace velmo {
namespace {

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What a browser does not show as text. (The head is not among them: its end tag may be left out, and
// what it holds besides the title is hidden anyway.)
constexpr std::array<std::string_view, 7> kHidden = {"script", "style", "noscript", "template", "iframe", "noembed", "noframes"};
constexpr std::array<std::string_view, 9> kParagraphs = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre"};
constexpr std::array<std::string_view, 36> kBlocks = {
    "address", "article", "aside",   "center",  "dd",       "details", "dialog", "dir",    "div",
    "dl",      "dt",      "fieldset", "figcaption", "figure", "footer", "form",  "frameset", "header",
    "hgroup",  "hr",      "legend",  "li",      "listing",  "main",    "menu",   "nav",    "ol",
    "section", "summary", "table",   "caption", "tr",       "ul",      "xmp",    "body",   "option"};
constexpr std::array<std::string_view, 4> kPreformatted = {"pre", "listing", "xmp", "textarea"};

constexpr std::size_t kFlushSize = 64 * 1024;
constexpr std::size_t kMaxTitle = 4096;

bool isHtmlSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Bytes a UTF-8 sequence takes, from its first byte; 1 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

PageTextBuilder::PageTextBuilder(Sink sink) : sink_(std::move(sink)) {}

void PageTextBuilder::requireBreaks(int count) {
    requiredBreaks_ = std::max(requiredBreaks_, count);
    pendingSpace_ = false;
    pendingTab_ = false;
}

void PageTextBuilder::startElement(std::string_view name) {
    // The title lives in the head, which shows nothing else.
    if (name == "title") {
        if (!titleDone_) inTitle_ = true;
        return;
    }
    if (isOneOf(name, kHidden)) {
        ++skipDepth_;
        return;
    }
    if (skipDepth_ > 0) return;
    if (isOneOf(name, kPreformatted)) ++preDepth_;
    if (name == "br") {
        if (!anyText_) return;
        putBreaks();
        emit("\r\n");
        ++breaksSinceText_;
        pendingSpace_ = false;
        pendingTab_ = false;
    } else if (name == "tr") {
        cellsInRow_ = 0;
        requireBreaks(1);
    } else if (name == "td" || name == "th") {
        if (cellsInRow_++ > 0 && anyText_ && breaksSinceText_ == 0 && requiredBreaks_ == 0) {
            pendingTab_ = true;
            pendingSpace_ = false;
        }
    } else if (isOneOf(name, kParagraphs)) {
        requireBreaks(2);
    } else if (isOneOf(name, kBlocks)) {
        requireBreaks(1);
    }
}

void PageTextBuilder::endElement(std::string_view name) {
    if (name == "title") {
        if (inTitle_) {
            inTitle_ = false;
            titleDone_ = true;
            // Only a title met before the text leads it.
            if (!anyText_) {
                for (std::size_t pos = 0; pos < title_.size();) {
                    const char32_t c = nextCodePoint(title_, pos);
                    if (isHtmlSpace(c)) pendingSpace_ = anyText_;
                    else put(c);
                }
                if (anyText_) requireBreaks(2);
            }
        }
        return;
    }
    if (isOneOf(name, kHidden)) {
        if (skipDepth_ > 0) --skipDepth_;
        return;
    }
    if (skipDepth_ > 0) return;
    if (isOneOf(name, kPreformatted) && preDepth_ > 0) --preDepth_;
    if (isOneOf(name, kParagraphs)) {
        requireBreaks(2);
    } else if (isOneOf(name, kBlocks)) {
        requireBreaks(1);
    }
}

void PageTextBuilder::text(std::string_view utf8) {
    if (inTitle_) {
        if (title_.size() < kMaxTitle) title_.append(utf8.substr(0, kMaxTitle - title_.size()));
        return;
    }
    if (skipDepth_ > 0) return;
    std::string joined;
    if (!partial_.empty()) {
        joined = partial_ + std::string(utf8);
        partial_.clear();
        utf8 = joined;
    }
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            put(lead);
            ++pos;
            continue;
        }
        const std::size_t need = sequenceLength(lead);
        if (pos + need > utf8.size() && need > 1) {
            partial_ = std::string(utf8.substr(pos));
            return;
        }
        put(nextCodePoint(utf8, pos));
    }
}

void PageTextBuilder::putBreaks() {
    if (anyText_) {
        for (int i = breaksSinceText_; i < requiredBreaks_; ++i) emit("\r\n");
    }
    requiredBreaks_ = 0;
}

void PageTextBuilder::put(char32_t c) {
    if (preDepth_ > 0) {
        if (c == '\r') return;
        if (c == '\n') {
            putBreaks();
            emit("\r\n");
            ++breaksSinceText_;
            anyText_ = true;
            return;
        }
    } else if (isHtmlSpace(c)) {
        pendingSpace_ = breaksSinceText_ == 0 && anyText_;
        return;
    }
    if (requiredBreaks_ > 0) {
        putBreaks();
        pendingSpace_ = false;
    }
    if (pendingTab_) emit("\t");
    else if (pendingSpace_ && breaksSinceText_ == 0) emit(" ");
    pendingTab_ = false;
    pendingSpace_ = false;
    if (c == 0xA0) c = ' ';
    std::string bytes;
    appendUtf8(bytes, c);
    emit(bytes);
    anyText_ = true;
    breaksSinceText_ = 0;
}

void PageTextBuilder::emit(std::string_view utf8) {
    buffer_.append(utf8);
    if (buffer_.size() >= kFlushSize) flush();
}

void PageTextBuilder::flush() {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
}

void PageTextBuilder::finish() {
    partial_.clear();
    if (anyText_ && breaksSinceText_ == 0) emit("\r\n");
    flush();
}

}  // namespace velmo
