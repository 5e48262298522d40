#pragma once
// The readable text of a web page, built from its elements and character data as a parser meets them:
// the rules for lines and paragraphs that both page-to-text methods share.
//
// - The page title comes first, followed by an empty line.
// - Scripts, style sheets and the other parts a browser does not show as text are dropped.
// - Runs of white space become one space, except in preformatted text; no line starts or ends with
//   one. A non-breaking space stays a space.
// - Paragraphs and headings stand apart by an empty line; other blocks (divisions, list items,
//   table rows...) start a new line; <br> breaks the line; table cells are separated by a TAB.
// - Lines end in CR LF; the text ends with one line end.

#include <functional>
#include <string>
#include <string_view>

namespace velmo {

class PageTextBuilder {
public:
    // Receives the text in pieces of whole UTF-8 characters.
    using Sink = std::function<void(std::string_view utf8)>;

    explicit PageTextBuilder(Sink sink);

    // Element names in lower case. An end tag without its start tag is taken as it comes.
    void startElement(std::string_view name);
    void endElement(std::string_view name);
    // Character data, entities already decoded, UTF-8 (a piece may end inside a character).
    void text(std::string_view utf8);
    // Ends the last line and hands out what is left.
    void finish();

private:
    void put(char32_t c);
    void putBreaks();
    void requireBreaks(int count);
    void emit(std::string_view utf8);
    void flush();

    Sink sink_;
    std::string buffer_;
    std::string partial_;  // the start of a character whose other bytes come with the next piece
    std::string title_;
    int skipDepth_ = 0;        // inside elements whose content is not text
    int preDepth_ = 0;         // inside preformatted text
    bool inTitle_ = false;
    bool titleDone_ = false;
    bool anyText_ = false;      // something has been written
    bool pendingSpace_ = false;
    bool pendingTab_ = false;
    int requiredBreaks_ = 0;    // line ends wanted before the next character
    int breaksSinceText_ = 0;   // line ends written since the last character
    int cellsInRow_ = 0;
};

}  // namespace velmo
