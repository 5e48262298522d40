#include "engine/navigation.h"

#include "text/markup.h"

namespace velmo {

std::string navigationLine(const RunFiles& files, std::size_t i, PageKind kind) {
    const std::size_t n = files.size();
    if (n <= 1) return {};
    const std::string spaces = "&nbsp;&nbsp;&nbsp;";
    auto page = [&](std::size_t k) { return linkToName(files[k].base + ".htm"); };
    auto next = [&] { return "<A href=\"" + page(i + 1) + "\">下一项</A><BR><BR>"; };
    if (i == 0) {
        const std::string index =
            kind == PageKind::Text ? "<A href='0quibvelmo.htm'>目录</A>" : "<A href= 0quibvelmo.htm>目录</A>";
        return index + spaces + next();
    }
    if (i + 1 < n)
        return "<a href=\"" + page(i - 1) + "\">上一项</A>" + spaces + "<A href=0quibvelmo.htm>目录</A>" +
               spaces + next();
    return "<A href=\"" + page(i - 1) + "\">上一项</A>" + spaces + "<A href=0quibvelmo.htm>目录</A><BR><BR>";
}

std::string indexLinks(const RunFiles& files, const std::vector<std::string>& texts, std::size_t linksPerRow) {
    const std::size_t n = files.size();
    if (n == 0 || linksPerRow == 0) return {};
    const std::size_t rows = (n - 1) / linksPerRow + 1;
    const std::size_t lastRowStart = (rows - 1) * linksPerRow;
    std::string links;
    for (std::size_t i = 0; i < n; ++i) {
        links += "<a href =\"" + linkToName(files[i].base + ".htm") + "\">" + escapeHtml(texts[i], true);
        if (i < lastRowStart) {
            links += "</a> &nbsp;&nbsp;&nbsp;";
            if ((i + 1) % linksPerRow == 0) links += "<br><br>";
        } else {
            links += "</a>&nbsp;&nbsp;&nbsp;";
        }
    }
    return links;
}

}  // namespace velmo
