#include "engine/page_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "text/cp936.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace velmo {
namespace {

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// Through iconv, one unconvertible character at a time replaced by its reference.
bool encodeWithIconv(std::string_view text, const std::string& charset, std::string& out) {
    iconv_t cd = iconv_open(charset.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    out.reserve(text.size());
    char buffer[16384];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: the next character cannot be written (or is not valid UTF-8).
        std::size_t pos = 0;
        const std::string_view rest(in, inLeft);
        const char32_t cp = nextCodePoint(rest, pos);
        out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        in += pos;
        inLeft -= pos;
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    iconv_close(cd);
    return true;
}

}  // namespace

std::string encodePage(std::string_view text, std::string_view charset) {
    const std::string name = toLowerAscii(trimSpaces(charset));
    if (isOneOf(name, {"gb2312", "gbk", "cp936", "x-gbk", "gb_2312-80", "gb_2312", "chinese", "csgb2312",
                       "csiso58gb231280", "iso-ir-58", "ms936", "windows-936", "euc-cn"}))
        return utf8ToGbkWithReferences(text);
    if (name == "gb18030") return utf8ToCp936(text);
    if (isOneOf(name, {"utf-8", "utf8", "unicode-1-1-utf-8", "utf-16", "utf-16le", "utf-16be", "unicode"}))
        return std::string(text);
    std::string out;
    if (encodeWithIconv(text, name, out)) return out;
    return utf8ToGbkWithReferences(text);
}

}  // namespace velmo
