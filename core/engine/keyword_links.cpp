#include "engine/keyword_links.h"

#include <algorithm>
#include <optional>

#include "engine/linkable_text.h"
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

// The text with each occurrence of the keyword that lies wholly in one stretch of plain text linked,
// left to right; nullopt when there is none, so a long page without the keyword is never copied. The
// plain text is found again for every keyword because the anchors of the one before are no longer
// plain text.
std::optional<std::string> linkKeyword(std::string_view text, const KeywordLink& link) {
    const std::size_t length = link.keyword.size();
    if (length == 0) return std::nullopt;
    const std::vector<TextSpan> spans = linkableSpans(text);
    IgnoreCaseFinder finder(text, link.keyword);
    std::string out;
    std::size_t copied = 0, from = 0;
    for (std::size_t k = 0; k < spans.size();) {
        const std::size_t hit = finder.find(std::max(from, spans[k].begin));
        if (hit == std::string_view::npos) break;
        if (hit >= spans[k].end) {
            while (k < spans.size() && spans[k].end <= hit) ++k;
            from = hit;
            continue;
        }
        if (hit + length > spans[k].end) {  // runs into markup, and so would any later one in this stretch
            ++k;
            continue;
        }
        if (out.empty()) out.reserve(text.size() + text.size() / 8);
        out.append(text.substr(copied, hit - copied)).append(link.anchor);
        copied = from = hit + length;
    }
    if (copied == 0) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

}  // namespace

std::string applyKeywordLinks(std::string text, const std::vector<KeywordLink>& table) {
    for (const KeywordLink& link : table)
        if (std::optional<std::string> linked = linkKeyword(text, link)) text = std::move(*linked);
    return text;
}

}  // namespace velmo
