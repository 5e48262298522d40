// Saved web pages and .mht files: reading them in pieces must give what reading them whole gives, and
// nothing may crash either reader or the HTML5 parser.
#include <gumbo.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "webtext/html_token_stream.h"
#include "webtext/mht_reader.h"
#include "webtext/page_charset.h"

namespace {

std::string streamedText(std::string_view utf8, std::size_t piece) {
    std::string text;
    velmo::PageTextBuilder builder([&](std::string_view t) { text.append(t); });
    velmo::HtmlTokenStream stream(builder);
    for (std::size_t at = 0; at < utf8.size(); at += piece) stream.feed(utf8.substr(at, piece));
    stream.finish();
    return text;
}

std::string mhtHtml(std::string_view bytes, std::size_t piece) {
    std::string html;
    velmo::MhtHtmlReader reader([&](std::string_view b) { html.append(b); });
    for (std::size_t at = 0; at < bytes.size(); at += piece) reader.feed(bytes.substr(at, piece));
    reader.finish();
    return html;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    velmo::Utf8Decoder decoder(velmo::pageCharset(bytes, true));
    const std::string utf8 = decoder.decode(bytes) + decoder.finish();
    if (streamedText(utf8, utf8.size() + 1) != streamedText(utf8, piece)) std::abort();
    if (mhtHtml(bytes, bytes.size() + 1) != mhtHtml(bytes, piece)) std::abort();

    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), utf8.size());
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return 0;
}
