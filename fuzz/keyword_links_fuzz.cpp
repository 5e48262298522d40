// Keyword links over any page: the first two lines are a keyword and its target, the rest the page.
#include <cstdint>
#include <string>

#include "engine/keyword_links.h"
#include "text/cp936.h"
#include "text/text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = velmo::cp936ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string_view> lines = velmo::splitLines(text);
    if (lines.size() < 2) return 0;
    const auto table = velmo::buildKeywordTable({std::string(lines[0])}, {std::string(lines[1])});
    const std::size_t pageStart = lines[1].data() + lines[1].size() - text.data();
    (void)velmo::applyKeywordLinks(text.substr(pageStart), table);
    return 0;
}
