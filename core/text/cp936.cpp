#include "text/cp936.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "text/utf8.h"

namespace velmo {
namespace {

constexpr unsigned kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr unsigned kTrailFirst = 0x40, kTrailLast = 0xFE;
constexpr unsigned kTrailCount = kTrailLast - kTrailFirst + 1;
constexpr char32_t kEuro = 0x20AC;

// One conversion of a short byte sequence through iconv; returns 0 when it does not convert.
char32_t iconvDecodeOne(iconv_t cd, const unsigned char* bytes, std::size_t len) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[4];
    for (std::size_t i = 0; i < len; ++i) in[i] = static_cast<char>(bytes[i]);
    char32_t out[2] = {0, 0};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = len, outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        outLeft != sizeof out - sizeof(char32_t))
        return 0;
    return out[0];
}

struct IconvHandle {
    iconv_t cd;
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// The two-byte table, built once from the C library's GB18030 converter.
struct GbkTables {
    std::array<char16_t, (kLeadLast - kLeadFirst + 1) * kTrailCount> decode{};  // 0 = no character
    std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(0x10000, 0);  // 0 = not in GBK

    GbkTables() {
        IconvHandle cd("UTF-32LE", "GB18030");
        if (!cd.valid()) return;
        for (unsigned lead = kLeadFirst; lead <= kLeadLast; ++lead) {
            for (unsigned trail = kTrailFirst; trail <= kTrailLast; ++trail) {
                if (trail == 0x7F) continue;
                const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                const char32_t cp = iconvDecodeOne(cd.cd, pair, 2);
                if (cp == 0 || cp > 0xFFFF) continue;
                decode[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)] = static_cast<char16_t>(cp);
                if (encode[cp] == 0) encode[cp] = static_cast<std::uint16_t>(lead << 8 | trail);
            }
        }
    }
};

const GbkTables& tables() {
    static const GbkTables instance;
    return instance;
}

char32_t decodeFourByte(const unsigned char* p) {
    static thread_local IconvHandle cd("UTF-32LE", "GB18030");
    if (!cd.valid()) return 0;
    return iconvDecodeOne(cd.cd, p, 4);
}

bool appendFourByte(std::string& out, char32_t cp) {
    static thread_local IconvHandle cd("GB18030", "UTF-32LE");
    if (!cd.valid()) return false;
    iconv(cd.cd, nullptr, nullptr, nullptr, nullptr);
    char32_t in = cp;
    char buf[8];
    char* inPtr = reinterpret_cast<char*>(&in);
    char* outPtr = buf;
    std::size_t inLeft = sizeof in, outLeft = sizeof buf;
    if (iconv(cd.cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
    out.append(buf, sizeof buf - outLeft);
    return true;
}

bool isDigitByte(unsigned char b) { return b >= 0x30 && b <= 0x39; }

enum class Fallback { FourByte, Reference };

std::string encode(std::string_view utf8, Fallback fallback) {
    const GbkTables& t = tables();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++pos;
            continue;
        }
        const char32_t cp = nextCodePoint(utf8, pos);
        if (cp == kEuro) {
            out.push_back(static_cast<char>(0x80));
            continue;
        }
        if (cp <= 0xFFFF && t.encode[cp] != 0) {
            out.push_back(static_cast<char>(t.encode[cp] >> 8));
            out.push_back(static_cast<char>(t.encode[cp] & 0xFF));
            continue;
        }
        if (fallback == Fallback::FourByte && appendFourByte(out, cp)) continue;
        out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
    }
    return out;
}

}  // namespace

std::string cp936ToUtf8(std::string_view bytes) {
    const GbkTables& t = tables();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        if (b == 0x80) {
            appendUtf8(out, kEuro);
            ++i;
            continue;
        }
        if (b <= kLeadLast && i + 1 < n) {
            const unsigned char trail = p[i + 1];
            if (trail >= kTrailFirst && trail <= kTrailLast && trail != 0x7F) {
                const char16_t cp = t.decode[(b - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
                if (cp != 0) {
                    appendUtf8(out, cp);
                    i += 2;
                    continue;
                }
            } else if (isDigitByte(trail) && i + 3 < n && p[i + 2] >= kLeadFirst && p[i + 2] <= kLeadLast &&
                       isDigitByte(p[i + 3])) {
                if (const char32_t cp = decodeFourByte(p + i); cp != 0) {
                    appendUtf8(out, cp);
                    i += 4;
                    continue;
                }
            }
        }
        // Not a valid code: one replacement character for the lead byte, then go on with the next byte.
        appendUtf8(out, kReplacementChar);
        ++i;
    }
    return out;
}

std::string utf8ToCp936(std::string_view utf8) { return encode(utf8, Fallback::FourByte); }

std::string utf8ToGbkWithReferences(std::string_view utf8) { return encode(utf8, Fallback::Reference); }

bool isDoubleByteInCp936(char32_t cp) {
    if (cp < 0x80 || cp == kEuro) return false;
    return cp <= 0xFFFF && tables().encode[cp] != 0;
}

}  // namespace velmo
