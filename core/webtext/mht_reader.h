#pragma once
// Saved web pages in one file (.mht, MIME "multipart/related"): the HTML document is the first
// text/html part, in quoted-printable, base64 or plain transfer encoding. The reader takes the file in
// pieces of any size and hands on the decoded bytes of that part as it goes, so a large file is read in
// bounded memory. A file that does not begin with mail headers is taken as a plain HTML page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

class MhtHtmlReader {
public:
    using Sink = std::function<void(std::string_view bytes)>;
    explicit MhtHtmlReader(Sink sink) : sink_(std::move(sink)) {}

    void feed(std::string_view bytes);
    void finish();

    // The charset label of the HTML part's header ("" when it has none); known before its first bytes
    // are handed on.
    const std::string& charsetLabel() const { return charset_; }
    // Whether an HTML part was found.
    bool foundHtml() const { return found_; }

private:
    enum class State { Start, Headers, Preamble, PartHeaders, PartBody, Plain, Done };
    enum class Encoding { Plain, QuotedPrintable, Base64 };

    void line(std::string_view text, bool complete);
    void headersEnded(bool topLevel);
    void body(std::string_view text);
    void flushDecoder(bool atEnd);

    Sink sink_;
    State state_ = State::Start;
    std::string pending_;             // the line being read
    bool midLine_ = false;            // pending_ continues a line whose start was handed on already
    std::vector<std::string> headerLines_;
    std::vector<std::string> boundaries_;  // open multiparts, innermost last
    bool selected_ = false;           // the part being read is the HTML part
    bool found_ = false;
    Encoding encoding_ = Encoding::Plain;
    std::string charset_;
    std::string qpCarry_;
    unsigned base64Bits_ = 0;
    int base64Count_ = 0;
};

}  // namespace velmo
