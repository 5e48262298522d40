#include "text/charset_guess.h"

#include <algorithm>
#include <vector>

#include "text/cp936.h"
#include "text/utf8.h"

namespace velmo {
namespace {

// The plausibility is judged on the start of a long text; the cut falls after a byte below 0x30,
// which neither a UTF-8 sequence nor a code page 936 code can continue with.
constexpr std::size_t kSampleBytes = 64 * 1024;

struct Char {
    char32_t cp;
    unsigned bytes;  // how many source bytes it took
};

bool hasHighByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string_view sampleOf(std::string_view bytes) {
    if (bytes.size() <= kSampleBytes) return bytes;
    for (std::size_t i = kSampleBytes; i-- > 0;)
        if (static_cast<unsigned char>(bytes[i]) < 0x30) return bytes.substr(0, i + 1);
    return bytes;
}

std::vector<Char> charsOfUtf8(std::string_view text) {
    std::vector<Char> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t cp = nextCodePoint(text, pos);
        chars.push_back({cp, static_cast<unsigned>(pos - at)});
    }
    return chars;
}

std::vector<Char> charsOfCp936(std::string_view bytes) {
    std::vector<Char> chars = charsOfUtf8(cp936ToUtf8(bytes));
    for (Char& c : chars) c.bytes = c.cp < 0x80 || c.cp == 0x20AC ? 1 : cp936DoubleByteCode(c.cp) != 0 ? 2 : 4;
    return chars;
}

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isIdeograph(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2FFFF);
}
bool isChinesePunctuation(char32_t c) { return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E); }
bool isLatinLetter(char32_t c) {
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}
bool isCyrillicLetter(char32_t c) { return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451; }
bool isGreekLetter(char32_t c) { return c >= 0x386 && c <= 0x3CE; }

enum class Gb2312Row { None, Symbols, Level1, Level2 };

Gb2312Row gb2312RowOf(char32_t c) {
    const std::uint16_t code = cp936DoubleByteCode(c);
    const unsigned lead = code >> 8, trail = code & 0xFF;
    if (code == 0 || trail < 0xA1) return Gb2312Row::None;
    if (lead >= 0xA1 && lead <= 0xA9) return Gb2312Row::Symbols;
    if (lead >= 0xB0 && lead <= 0xD7) return Gb2312Row::Level1;
    if (lead >= 0xD8 && lead <= 0xF7) return Gb2312Row::Level2;
    return Gb2312Row::None;
}

// How plausible one character is where it stands. A Chinese text is nearly all GB2312 level 1
// characters; a misread one is full of rare characters, lone letters of other scripts, private use
// and control codes. Weights were tuned on the translations Debian ships in a dozen languages.
class Judge {
public:
    Judge(const std::vector<Char>& chars, bool fromUtf8) : chars_(chars), fromUtf8_(fromUtf8) {}

    double total() const {
        double sum = 0;
        for (std::size_t i = 0; i < chars_.size();) {
            // Letters of Cyrillic and Greek are judged by the length of the word they make.
            if (const auto sameScript = scriptOf(chars_[i].cp)) {
                std::size_t end = i;
                while (end < chars_.size() && sameScript(chars_[end].cp)) ++end;
                const double w = end - i >= 3 ? 1.1 : end - i == 2 ? 0.95 : 0.4;
                for (; i < end; ++i) sum += w * chars_[i].bytes;
                continue;
            }
            sum += weight(i) * chars_[i].bytes;
            ++i;
        }
        return sum;
    }

private:
    using ScriptTest = bool (*)(char32_t);
    static ScriptTest scriptOf(char32_t c) {
        if (isCyrillicLetter(c)) return isCyrillicLetter;
        if (isGreekLetter(c)) return isGreekLetter;
        return nullptr;
    }

    char32_t at(std::size_t i) const { return i < chars_.size() ? chars_[i].cp : 0; }
    char32_t before(std::size_t i) const { return i > 0 ? chars_[i - 1].cp : 0; }

    double ideographWeight(std::size_t i) const {
        const char32_t c = chars_[i].cp;
        const Gb2312Row row = gb2312RowOf(c);
        // A UTF-8 text may well hold traditional or Japanese characters; a code page 936 text rarely
        // holds anything beyond GB2312.
        double w = row == Gb2312Row::Level1 ? 1.0 : row == Gb2312Row::Level2 ? (fromUtf8_ ? 0.9 : 0.4)
                                                                              : (fromUtf8_ ? 0.8 : 0.1);
        const char32_t prev = before(i), next = at(i + 1);
        const int letters = isAsciiLetter(prev) + isAsciiLetter(next);
        if (letters == 2) return w * 0.3;  // a character inside a Latin word: "caf茅s"
        if (letters == 1) return w * 0.8;
        auto chinese = [](char32_t n) { return isIdeograph(n) || isChinesePunctuation(n); };
        auto ascii = [](char32_t n) { return n != 0 && n < 0x80; };
        // A lone character among ASCII: "Copyright 漏 2007".
        if (!chinese(prev) && !chinese(next) && (ascii(prev) || ascii(next))) return w * 0.7;
        return w;
    }

    double weight(std::size_t i) const {
        const char32_t c = chars_[i].cp;
        if (c < 0x80) return c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F) ? 1.0 : 0.0;
        if (isIdeograph(c)) return ideographWeight(i);
        if (isChinesePunctuation(c)) return 1.0;
        if (c >= 0x2010 && c <= 0x203A) return 1.0;  // dashes, quotes, bullets, ellipsis
        if (isLatinLetter(c)) {
            const char32_t prev = before(i), next = at(i + 1);
            const bool inWord = isAsciiLetter(prev) || isAsciiLetter(next) || isLatinLetter(prev) || isLatinLetter(next);
            return inWord ? (c <= 0xFF ? 0.95 : 0.9) : 0.4;
        }
        if (gb2312RowOf(c) == Gb2312Row::Symbols) return 0.8;
        switch (c) {
            case 0xA4: case 0xA6: case 0xA8: case 0xAF: case 0xB4: case 0xB8: case 0xBC: case 0xBD: case 0xBE:
                return 0.3;  // signs that stand in no ordinary text: "Ŀ¼" is 目录 misread
            default: break;
        }
        if (c >= 0xA0 && c <= 0xBF) return 0.9;
        if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3040 && c <= 0x30FF)) return 0.9;  // Hangul, kana
        if ((c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF)) return 0.9;  // emoji, symbols
        if ((c >= 0xE000 && c <= 0xF8FF) || c == kReplacementChar || c <= 0x9F) return 0.0;
        return 0.1;
    }

    const std::vector<Char>& chars_;
    bool fromUtf8_;
};

}  // namespace

bool readsAsUtf8(std::string_view bytes) {
    if (startsWithUtf8Bom(bytes)) return true;
    if (!isValidUtf8(bytes)) return false;
    if (!hasHighByte(bytes) || !isValidCp936(bytes)) return true;
    const std::string_view sample = sampleOf(bytes);
    const double asUtf8 = Judge(charsOfUtf8(sample), true).total();
    const double asCp936 = Judge(charsOfCp936(sample), false).total();
    return asUtf8 >= asCp936;
}

bool startReadsAsUtf8(std::string_view head) {
    for (std::size_t cut = 0; cut <= 3 && cut < head.size(); ++cut)
        if (const std::string_view whole = head.substr(0, head.size() - cut); isValidUtf8(whole))
            return readsAsUtf8(whole);
    return readsAsUtf8(head);
}

}  // namespace velmo
