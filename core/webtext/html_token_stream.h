#pragma once
// A streaming reader of HTML for the first page-to-text method: it takes the page in pieces of any
// size and hands element starts, ends and character data to a PageTextBuilder as it goes, so a page of
// any size is read in bounded memory. Attributes are skipped (quoted values may hold ">"); comments,
// declarations and processing instructions are dropped; script and style contents are raw text up to
// their end tag, as in a browser; character references are decoded.

#include <string>
#include <string_view>

#include "webtext/page_text_builder.h"

namespace velmo {

class HtmlTokenStream {
public:
    explicit HtmlTokenStream(PageTextBuilder& out) : out_(out) {}

    // UTF-8 text of the page, in pieces of any size.
    void feed(std::string_view utf8);
    void finish();

private:
    enum class State {
        Data,
        TagOpen,            // after "<"
        TagName,            // "<name" or "</name"
        Attributes,         // inside a tag after its name
        AttributeValue,     // inside a quoted value
        MarkupDeclaration,  // after "<!"
        Comment,            // after "<!--"
        Bogus,              // "<!...>" or "<?...>"
        RawText,            // script, style... up to their end tag
        Reference,          // after "&"
    };

    void dataChar(char c);
    void rawChar(char c);
    void referenceChar(char c);
    void tagNameChar(char c);
    void attributeChar(char c);
    void endTag();
    void flushText();
    void endReference(bool terminated);

    PageTextBuilder& out_;
    State state_ = State::Data;
    State afterReference_ = State::Data;
    std::string text_;         // character data not yet handed over
    std::string name_;         // the tag name being read, lower case, cut at 64 characters
    bool endTag_ = false;
    bool afterEquals_ = false;  // in a tag: the next quote opens a value
    char quote_ = 0;
    std::string markup_;       // "<!" lookahead ("--" opens a comment)
    int dashes_ = 0;           // in a comment: dashes just read
    int commentChars_ = 0;
    std::string rawEnd_;       // "</script" while in raw text; its matched length below
    std::size_t rawMatched_ = 0;
    bool rawDecodes_ = false;  // title and textarea decode references in their raw text
    std::string reference_;
};

}  // namespace velmo
