#pragma once
// Lines: a line ends at CR LF, at a lone CR or at a lone LF; a line read never holds its end.
// A last piece without a line end is a line; an empty text has no lines.

#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "text/swar.h"

namespace velmo {

std::vector<std::string_view> splitLines(std::string_view text);

// Position of the next CR or LF at or after from; npos when there is none.
inline std::size_t findLineEnd(std::string_view text, std::size_t from) {
    const char* p = text.data();
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t w = swar::load(p + i);
        if (swar::hasByte(w, '\r') | swar::hasByte(w, '\n')) break;
    }
    for (; i < text.size(); ++i)
        if (p[i] == '\r' || p[i] == '\n') return i;
    return std::string_view::npos;
}

// Calls f(line) for every line, in order, without building a list. When f returns bool, false stops.
template <class F>
void forEachLine(std::string_view text, F&& f) {
    auto call = [&](std::string_view line) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&, std::string_view>, bool>) {
            return f(line);
        } else {
            f(line);
            return true;
        }
    };
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t end = findLineEnd(text, start);
        if (end == std::string_view::npos) {
            call(text.substr(start));
            return;
        }
        if (!call(text.substr(start, end - start))) return;
        start = end + ((text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ? 2 : 1);
    }
}

// The text with every line break (CR LF, lone CR, lone LF) written as CR LF; nothing is added at the end.
std::string withCrLfLineBreaks(std::string_view text);

// Every line followed by the given suffix ("\r\n" for ReadAllLines, "<BR>" for break lines, "" to join).
std::string rejoinLines(std::string_view text, std::string_view suffix);

}  // namespace velmo
