#pragma once
// Where a link may be written into a page: only into its plain text. A link written inside a tag
// breaks the tag, one written inside another link nests anchors (which browsers take apart), and one
// written into a script, a style sheet, a title or a text area shows as markup or breaks the code.

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmo {

struct TextSpan {
    std::size_t begin;
    std::size_t end;
};

// The stretches of plain text, in order and apart from each other: outside tags, comments and
// declarations, and outside the content of anchors, scripts, styles, titles and text areas. "<"
// starts markup only where a browser would take it so (before a letter, "/", "!" or "?"), and a
// quoted attribute value may hold ">". A page's head holds no plain text: its title is the content of
// a title element and its meta data are attribute values (text a browser met there would begin the
// body), so links never reach the head.
std::vector<TextSpan> linkableSpans(std::string_view html);

// True when the markup, written into plain text, holds no plain text itself and leaves the text after
// it plain text again, as a whole anchor does. Such a replacement neither takes nor gives anything to
// its surroundings, which lets several of them be placed in one pass.
bool isSelfContainedMarkup(std::string_view html);

}  // namespace velmo
