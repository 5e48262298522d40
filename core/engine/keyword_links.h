#pragma once
// Keywords the user listed become links to their targets on every text page.

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

struct KeywordLink {
    std::string keyword;
    std::string anchor;  // <a href="target">keyword</a>
};

// Line i of the keywords pairs with line i of the targets, for as many lines as both have and at most
// ten; a pair whose keyword is empty is left out.
std::vector<KeywordLink> buildKeywordTable(const std::vector<std::string>& keywords,
                                           const std::vector<std::string>& targets);

// Every occurrence of each keyword, letter case ignored, replaced by its anchor, one keyword after the
// other. Only plain text takes links (linkableSpans): never a tag, and never the text of an anchor,
// whether the source wrote it, address recognition did or an earlier keyword did. On a whole page that
// leaves the head as written: its title and its keywords and description meta data are no plain text.
std::string applyKeywordLinks(std::string text, const std::vector<KeywordLink>& table);

}  // namespace velmo
