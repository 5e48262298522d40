#include "engine/keyword_links.h"

#include <algorithm>

#include "settings/decoration_settings.h"
#include "text/strings.h"

namespace velmo {

std::vector<KeywordLink> buildKeywordTable(const std::vector<std::string>& keywords,
                                           const std::vector<std::string>& targets) {
    std::vector<KeywordLink> table;
    const std::size_t pairs = std::min({keywords.size(), targets.size(), kMaxLinkKeywords});
    for (std::size_t i = 0; i < pairs; ++i) {
        if (keywords[i].empty()) continue;
        table.push_back({keywords[i], "<a href=\"" + targets[i] + "\">" + keywords[i] + "</a>"});
    }
    return table;
}

namespace {

// Keyword after keyword over the text from `from` on; the text before it stays as it is.
std::string linkKeywordsFrom(std::string text, std::size_t from, const std::vector<KeywordLink>& table) {
    for (const KeywordLink& link : table)
        if (std::optional<std::string> linked = replaceAllIgnoreCaseFrom(text, from, link.keyword, link.anchor))
            text = std::move(*linked);
    return text;
}

}  // namespace

std::string applyKeywordLinks(std::string_view text, const std::vector<KeywordLink>& table) {
    return linkKeywordsFrom(std::string(text), 0, table);
}

std::string applyKeywordLinksAfterTitle(std::string page, const std::vector<KeywordLink>& table) {
    if (table.empty()) return page;
    const std::size_t title = findIgnoreCase(page, "</TITLE>");
    if (title == std::string::npos) return page;
    return linkKeywordsFrom(std::move(page), title, table);
}

}  // namespace velmo
