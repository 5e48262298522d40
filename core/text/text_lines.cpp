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

std::string withCrLfLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out.push_back(c);
            continue;
        }
        out.append("\r\n");
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace velmo
