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
// other over the whole text.
std::string applyKeywordLinks(std::string_view text, const std::vector<KeywordLink>& table);

// A text page: the part up to the first "</TITLE>" (any letter case) stays as it is, the keyword
// links apply to the rest, from "</TITLE>" to the end.
std::string applyKeywordLinksAfterTitle(std::string page, const std::vector<KeywordLink>& table);

}  // namespace velmo
