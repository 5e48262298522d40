#include "webtext/page_to_text.h"

#include <gumbo.h>

#include <functional>
#include <memory>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/file_reader.h"
#include "paths/path_names.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "webtext/html_token_stream.h"
#include "webtext/mht_reader.h"
#include "webtext/page_charset.h"
#include "webtext/page_text_builder.h"

namespace velmo {
namespace {

constexpr std::size_t kPiece = 256 * 1024;
// Enough of the page to find its character set declaration.
constexpr std::size_t kSniffSize = 64 * 1024;

bool isMht(std::string_view page) {
    const std::string ext = toLowerAscii(GetExtension(GetLastPart(page)));
    return ext == "mht" || ext == "mhtml";
}

// Bytes of the page in, UTF-8 out: the start is held back until the character set is known.
class PageDecoder {
public:
    using Sink = std::function<void(std::string_view utf8)>;
    PageDecoder(Sink sink, std::function<std::string()> transportLabel)
        : sink_(std::move(sink)), transportLabel_(std::move(transportLabel)) {}

    void feed(std::string_view bytes) {
        if (!decoder_) {
            head_.append(bytes);
            if (head_.size() < kSniffSize) return;
            start(false);
            return;
        }
        sink_(decoder_->decode(bytes));
    }
    void finish() {
        if (!decoder_) start(true);
        sink_(decoder_->finish());
    }

private:
    void start(bool whole) {
        decoder_ = std::make_unique<Utf8Decoder>(pageCharset(head_, whole, transportLabel_()));
        std::string head = std::move(head_);
        head_.clear();
        sink_(decoder_->decode(head));
    }

    Sink sink_;
    std::function<std::string()> transportLabel_;
    std::string head_;
    std::unique_ptr<Utf8Decoder> decoder_;
};

// Reads the file in pieces; .mht files through the MIME reader first.
Status streamPage(std::string_view page, const std::function<void(std::string_view utf8)>& onText) {
    FileReader reader(page);
    if (!reader.status()) return reader.status();
    std::unique_ptr<MhtHtmlReader> mht;
    PageDecoder decoder(onText, [&] { return mht ? mht->charsetLabel() : std::string(); });
    if (isMht(page)) mht = std::make_unique<MhtHtmlReader>([&](std::string_view bytes) { decoder.feed(bytes); });
    std::string piece(kPiece, '\0');
    for (;;) {
        Result<std::size_t> got = reader.read(piece.data(), piece.size());
        if (!got) return got.error();
        if (*got == 0) break;
        const std::string_view bytes(piece.data(), *got);
        if (mht) mht->feed(bytes);
        else decoder.feed(bytes);
    }
    if (mht) mht->finish();
    decoder.finish();
    return {};
}

void walk(const GumboNode* node, PageTextBuilder& out) {
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            for (unsigned i = 0; i < node->v.document.children.length; ++i)
                walk(static_cast<const GumboNode*>(node->v.document.children.data[i]), out);
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& e = node->v.element;
            std::string name = e.tag == GUMBO_TAG_UNKNOWN
                                   ? [&] {
                                         GumboStringPiece original = e.original_tag;
                                         gumbo_tag_from_original_text(&original);
                                         return toLowerAscii(std::string_view(original.data, original.length));
                                     }()
                                   : std::string(gumbo_normalized_tagname(e.tag));
            out.startElement(name);
            for (unsigned i = 0; i < e.children.length; ++i) walk(static_cast<const GumboNode*>(e.children.data[i]), out);
            out.endElement(name);
            return;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE: out.text(node->v.text.text); return;
        case GUMBO_NODE_COMMENT: return;
    }
}

Status parsedPageText(std::string_view page, const PageTextBuilder::Sink& sink) {
    std::string html;
    Status read = streamPage(page, [&](std::string_view utf8) { html.append(utf8); });
    if (!read) return read;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    if (!output) return makeError("无法解析网页");
    PageTextBuilder builder(sink);
    walk(output->document, builder);
    builder.finish();
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return {};
}

Status streamedPageText(std::string_view page, const PageTextBuilder::Sink& sink) {
    PageTextBuilder builder(sink);
    HtmlTokenStream tokens(builder);
    Status read = streamPage(page, [&](std::string_view utf8) { tokens.feed(utf8); });
    if (!read) return read;
    tokens.finish();
    return {};
}

Status pageText(std::string_view page, PageTextMethod method, const PageTextBuilder::Sink& sink) {
    return method == PageTextMethod::Parsed ? parsedPageText(page, sink) : streamedPageText(page, sink);
}

}  // namespace

Result<std::string> pageTextOf(std::string_view page, PageTextMethod method) {
    std::string text;
    if (Status s = pageText(page, method, [&](std::string_view utf8) { text.append(utf8); }); !s) return s.error();
    return text;
}

Status writePageText(std::string_view page, std::string_view textFile, PageTextMethod method) {
    AtomicFileWriter writer(textFile);
    if (!writer.status()) return writer.status();
    Status written;
    Status read = pageText(page, method, [&](std::string_view utf8) {
        if (written) written = writer.write(utf8ToCp936(utf8));
    });
    if (!read) return read;
    if (!written) return written;
    return writer.commit();
}

}  // namespace velmo
