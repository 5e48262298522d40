#include "engine/run_files.h"

#include <set>

#include "engine/conversion_request.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/utf8.h"

namespace velmo {
namespace {

constexpr std::string_view kUntitled = "无标题";

struct PageName {
    std::string base;
    bool hasExtension;
};

PageName pageNameOf(const std::string& name) {
    if (std::optional<std::string> base = GetBaseName("/" + name); base && !base->empty()) return {*base, true};
    // "README", ".bashrc": the whole name, without the dots that would hide the page.
    const std::size_t shown = name.find_first_not_of('.');
    return {shown == std::string::npos ? std::string(kUntitled) : name.substr(shown), false};
}

std::string foldedName(std::string_view name) { return toLowerAscii(name); }

}  // namespace

RunFiles makeRunFiles(const std::vector<std::string>& paths, std::vector<std::string>* renamed) {
    RunFiles files;
    files.reserve(paths.size());
    // The index page's name is taken before any source can take it.
    const std::string_view index = kIndexPageName;
    std::set<std::string> taken{foldedName(index.substr(0, index.size() - 4))};
    for (const std::string& p : paths) {
        const std::string name = fileNameAsText(GetLastPart("/" + p));
        const PageName page = pageNameOf(name);
        std::string base = page.base;
        for (int n = 2; !taken.insert(foldedName(base)).second; ++n) base = page.base + " (" + std::to_string(n) + ")";
        if (renamed && base != page.base) renamed->push_back(p + " -> " + base + ".htm");
        files.push_back({p, base, page.hasExtension ? base + lastFourCharacters(name) : base});
    }
    return files;
}

RunFiles helperPageNames(const std::vector<std::string>& listed, std::vector<std::string>* renamed) {
    std::vector<std::string> paths;
    paths.reserve(listed.size());
    for (const std::string& l : listed) paths.emplace_back(trimSpaces(l));
    return makeRunFiles(paths, renamed);
}

std::string lastFourCharacters(const std::string& name) {
    const std::size_t chars = utf8Length(name);
    return name.substr(utf8Offset(name, chars > 4 ? chars - 4 : 0));
}

std::vector<std::size_t> cssPageOrder(std::size_t count) {
    std::vector<std::size_t> order;
    if (count == 0) return order;
    order.push_back(0);
    if (count > 1) order.push_back(count - 1);
    for (std::size_t i = 1; i + 1 < count; ++i) order.push_back(i);
    return order;
}

}  // namespace velmo
