#include "chm/chm_names.h"

#include <algorithm>

#include "common/error.h"

namespace velmo::chm {
namespace {

unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Byte order of such text is
// code point order, which is what makes byte comparison agree with libmspack's.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        unsigned char low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF)) return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool precedesInDirectory(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return folded(x) < folded(y); });
}

bool sameEntryName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

Status checkFileName(std::string_view name) {
    const std::string shown(name.substr(0, 80));
    if (name.size() < 2 || name[0] != '/') return makeError("电子书中的文件名须以 / 开头: " + shown);
    if (name.back() == '/') return makeError("电子书中的文件名不能是文件夹: " + shown);
    if (name.size() > kMaxNameBytes) return makeError("电子书中的文件名太长: " + shown);
    if (name.find('\0') != std::string_view::npos || !validUtf8(name))
        return makeError("电子书中的文件名不是有效的 UTF-8 文本: " + shown);
    return {};
}

}  // namespace velmo::chm
