#include "engine/page_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>
#include <unordered_map>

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

// One converter for each direction between UTF-8 and a set.
class IconvPair {
public:
    explicit IconvPair(const std::string& charset)
        : to_(iconv_open(charset.c_str(), "UTF-8")), from_(iconv_open("UTF-8", charset.c_str())) {}
    ~IconvPair() {
        if (to_ != kNone) iconv_close(to_);
        if (from_ != kNone) iconv_close(from_);
    }
    IconvPair(const IconvPair&) = delete;
    IconvPair& operator=(const IconvPair&) = delete;
    bool valid() const { return to_ != kNone && from_ != kNone; }

    // The bytes of one character in the set, or nothing when the set cannot hold it exactly: some
    // converters write a near character ("₩" as a full-width won sign in EUC-KR) that reads back as
    // another, which would change the page's text.
    std::optional<std::string> exactly(std::string_view utf8) {
        const std::optional<std::string> bytes = run(to_, utf8);
        if (!bytes || run(from_, *bytes) != std::optional<std::string>(std::string(utf8))) return std::nullopt;
        return bytes;
    }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

    static std::optional<std::string> run(iconv_t cd, std::string_view input) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[64];
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
        iconv(cd, nullptr, nullptr, &out, &outLeft);  // a stateful set returns to its initial state
        return std::string(buffer, sizeof buffer - outLeft);
    }

    iconv_t to_, from_;
};

// Through iconv, character by character (each one remembered), so that every character is either
// written exactly or as its numeric character reference.
bool encodeWithIconv(std::string_view text, const std::string& charset, std::string& out) {
    IconvPair iconvs(charset);
    if (!iconvs.valid()) return false;
    std::unordered_map<char32_t, std::optional<std::string>> known;
    out.clear();
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = nextCodePoint(text, pos);
        auto [it, added] = known.try_emplace(cp);
        if (added) it->second = iconvs.exactly(text.substr(start, pos - start));
        if (it->second)
            out += *it->second;
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
    }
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
