#include "text/markup.h"

#include <cctype>

namespace velmo {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void appendEncoded(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Whether a character reference begins at the "&" at pos: "&name;", "&#digits;" or "&#xhex;".
bool referenceAt(std::string_view text, std::size_t pos) {
    std::size_t i = pos + 1;
    auto isAlnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) ++i;
        const std::size_t digits = i;
        while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i])) : std::isdigit(static_cast<unsigned char>(text[i])))) ++i;
        return i > digits && i < text.size() && text[i] == ';';
    }
    const std::size_t name = i;
    while (i < text.size() && isAlnum(text[i])) ++i;
    return i > name && i < text.size() && text[i] == ';';
}

}  // namespace

std::string escapeHtml(std::string_view text, bool keepReferences) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '&': out += keepReferences && referenceAt(text, i) ? "&" : "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string percentEncoded(std::string_view path) {
    std::string url;
    url.reserve(path.size());
    for (unsigned char c : path) {
        if (isUnreserved(c) || c == '/')
            url += static_cast<char>(c);
        else
            appendEncoded(url, c);
    }
    return url;
}

std::string linkToName(std::string_view name) {
    std::string link;
    link.reserve(name.size());
    for (unsigned char c : name) {
        const bool keep = c >= 0x80 || isUnreserved(c) || c == '/' || c == '!' || c == '$' || c == '(' || c == ')' ||
                          c == '*' || c == '+' || c == ',' || c == ';' || c == '=' || c == '@';
        if (keep)
            link += static_cast<char>(c);
        else
            appendEncoded(link, c);
    }
    return link;
}

}  // namespace velmo
