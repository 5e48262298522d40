#pragma once
// A saved web page (.htm, .html, or .mht) becomes a plain text file: code page 936 with CR LF, the
// page's readable text with its paragraphs and lines (the rules are PageTextBuilder's).

#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

enum class PageTextMethod {
    Streamed,  // read in pieces with a light reader: any size in bounded memory
    Parsed,    // parsed whole by an HTML5 parser, which repairs broken markup as browsers do
};

// The page's text as UTF-8.
Result<std::string> pageTextOf(std::string_view page, PageTextMethod method);

// Writes the page's text to the text file, which replaces an older one only once it is complete.
Status writePageText(std::string_view page, std::string_view textFile, PageTextMethod method);

}  // namespace velmo
