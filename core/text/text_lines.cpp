#include "text/text_lines.h"

namespace velmo {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    forEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::string rejoinLines(std::string_view text, std::string_view suffix) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + suffix.size());
    forEachLine(text, [&](std::string_view line) {
        out.append(line);
        out.append(suffix);
    });
    return out;
}

}  // namespace velmo
