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

std::string applyKeywordLinks(std::string_view text, const std::vector<KeywordLink>& table) {
    std::string result(text);
    for (const KeywordLink& link : table)
        if (findIgnoreCase(result, link.keyword) != std::string::npos)
            result = replaceAllIgnoreCase(result, link.keyword, link.anchor);
    return result;
}

std::string applyKeywordLinksAfterTitle(std::string page, const std::vector<KeywordLink>& table) {
    if (table.empty()) return page;
    const std::size_t title = findIgnoreCase(page, "</TITLE>");
    if (title == std::string::npos) return page;
    std::string rest = applyKeywordLinks(std::string_view(page).substr(title), table);
    page.resize(title);
    page += rest;
    return page;
}

}  // namespace velmo
