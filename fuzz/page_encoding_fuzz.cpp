// Any text written as a page in the character set it declares must read back as the same text once
// the numeric character references the writer put in for what the set cannot hold are read too.
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/page_encoding.h"
#include "text/cp936.h"
#include "text/utf8.h"

namespace {

constexpr const char* kCharsets[] = {"gb2312", "GBK", "gb18030", "utf-8", "iso-8859-1", "windows-1252",
                                     "koi8-r", "euc-kr", "big5",  "no-such-set"};

// What iconv reads the bytes as; nullopt-like "\xFF" marker never occurs in valid UTF-8.
std::string decodeWithIconv(const std::string& bytes, const char* charset) {
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    char* o = out.data();
    std::size_t inLeft = bytes.size(), outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) std::abort();  // the writer wrote what its set cannot read
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::string decodePage(const std::string& bytes, const char* charset) {
    const std::string name = charset;
    if (name == "gb2312" || name == "GBK" || name == "gb18030" || name == "no-such-set") return velmo::cp936ToUtf8(bytes);
    if (name == "utf-8") return bytes;
    return decodeWithIconv(bytes, charset);
}

// "&#N;" read as the character N; everything else as it stands.
std::string withReferencesRead(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "&#") == 0) {
            std::size_t j = i + 2;
            unsigned long value = 0;
            while (j < text.size() && j < i + 10 && text[j] >= '0' && text[j] <= '9') value = value * 10 + (text[j++] - '0');
            if (j > i + 2 && j < text.size() && text[j] == ';' && value <= 0x10FFFF) {
                velmo::appendUtf8(out, static_cast<char32_t>(value));
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* charset = kCharsets[data[0] % std::size(kCharsets)];
    const std::string text = velmo::toValidUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const std::string page = velmo::encodePage(text, charset);
    if (withReferencesRead(decodePage(page, charset)) != withReferencesRead(text)) std::abort();
    return 0;
}
