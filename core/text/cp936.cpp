#include "text/cp936.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

#include "text/swar.h"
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
    // The few two-byte codes whose characters lie beyond U+FFFF (FE51 is U+20087, ...).
    struct Astral {
        std::uint16_t code;
        char32_t cp;
    };
    std::vector<Astral> astral;

    char32_t astralOf(std::uint16_t code) const {
        for (const Astral& a : astral)
            if (a.code == code) return a.cp;
        return 0;
    }
    std::uint16_t codeOfAstral(char32_t cp) const {
        for (const Astral& a : astral)
            if (a.cp == cp) return a.code;
        return 0;
    }

    GbkTables() {
        IconvHandle cd("UTF-32LE", "GB18030");
        if (!cd.valid()) return;
        for (unsigned lead = kLeadFirst; lead <= kLeadLast; ++lead) {
            for (unsigned trail = kTrailFirst; trail <= kTrailLast; ++trail) {
                if (trail == 0x7F) continue;
                const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                const char32_t cp = iconvDecodeOne(cd.cd, pair, 2);
                if (cp == 0) continue;
                if (cp > 0xFFFF) {
                    astral.push_back({static_cast<std::uint16_t>(lead << 8 | trail), cp});
                    continue;
                }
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

std::string encode(std::string_view utf8, Fallback fallback, bool keptBytes = false) {
    const GbkTables& t = tables();
    const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    // A character takes no more bytes in code page 936 than in UTF-8, so the buffer always holds room
    // for the rest of the input as long as every fallback (a four-byte code, a reference), which can
    // take more, makes room for itself and for all the input still to come.
    std::string out(n + 16, '\0');
    char* q = out.data();
    auto room = [&](std::size_t more, std::size_t inputLeft) {
        const std::size_t at = static_cast<std::size_t>(q - out.data());
        const std::size_t need = at + more + inputLeft;
        if (need > out.size()) out.resize(std::max(out.size() * 2, need));
        q = out.data() + at;
    };
    for (std::size_t pos = 0; pos < n;) {
        // Runs of ASCII (the markup around the text) are copied eight bytes at a time.
        while (pos + 8 <= n && (swar::load(utf8.data() + pos) & swar::kHighBits) == 0) {
            std::memcpy(q, u + pos, 8);
            q += 8;
            pos += 8;
        }
        if (pos >= n) break;
        const unsigned char b = u[pos];
        if (b < 0x80) {
            *q++ = static_cast<char>(b);
            ++pos;
            continue;
        }
        if (keptBytes) {
            if (const int kept = keptByteAt(utf8, pos); kept >= 0) {
                *q++ = static_cast<char>(kept);
                pos += 3;
                continue;
            }
        }
        char32_t cp;
        // Most characters here are three-byte sequences; decode those inline.
        if ((b & 0xF0) == 0xE0 && pos + 2 < n && (u[pos + 1] & 0xC0) == 0x80 && (u[pos + 2] & 0xC0) == 0x80 &&
            !(b == 0xE0 && u[pos + 1] < 0xA0) && !(b == 0xED && u[pos + 1] > 0x9F)) {
            cp = ((b & 0x0F) << 12) | ((u[pos + 1] & 0x3F) << 6) | (u[pos + 2] & 0x3F);
            pos += 3;
        } else {
            cp = nextCodePoint(utf8, pos);
        }
        if (cp == kEuro) {
            *q++ = static_cast<char>(0x80);
            continue;
        }
        if (cp <= 0xFFFF && t.encode[cp] != 0) {
            *q++ = static_cast<char>(t.encode[cp] >> 8);
            *q++ = static_cast<char>(t.encode[cp] & 0xFF);
            continue;
        }
        if (const std::uint16_t code = cp > 0xFFFF ? t.codeOfAstral(cp) : 0; code != 0) {
            *q++ = static_cast<char>(code >> 8);
            *q++ = static_cast<char>(code & 0xFF);
            continue;
        }
        std::string rare;
        if (fallback != Fallback::FourByte || !appendFourByte(rare, cp))
            rare = "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
        room(rare.size(), n - pos);
        q = std::copy(rare.begin(), rare.end(), q);
    }
    out.resize(static_cast<std::size_t>(q - out.data()));
    return out;
}

// Writes a code point below U+10000 as UTF-8 at q; returns the position after it.
inline char* putBmp(char* q, char32_t cp) {
    if (cp < 0x80) {
        *q++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *q++ = static_cast<char>(0xC0 | (cp >> 6));
        *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *q++ = static_cast<char>(0xE0 | (cp >> 12));
        *q++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return q;
}

}  // namespace

namespace {

std::string decode(std::string_view bytes, bool keepBytes) {
    const GbkTables& t = tables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // No input byte ever yields more than three output bytes (four-byte codes yield at most four).
    std::unique_ptr<char[]> buffer(new char[3 * n + 4]);
    char* q = buffer.get();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *q++ = static_cast<char>(b);
            ++i;
            continue;
        }
        if (b == 0x80) {
            q = putBmp(q, kEuro);
            ++i;
            continue;
        }
        if (b <= kLeadLast && i + 1 < n) {
            const unsigned char trail = p[i + 1];
            if (trail >= kTrailFirst && trail <= kTrailLast && trail != 0x7F) {
                const char16_t cp = t.decode[(b - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
                if (cp != 0) {
                    q = putBmp(q, cp);
                    i += 2;
                    continue;
                }
                if (const char32_t astral = t.astralOf(static_cast<std::uint16_t>(b << 8 | trail)); astral != 0) {
                    std::string encoded;
                    appendUtf8(encoded, astral);
                    q = std::copy(encoded.begin(), encoded.end(), q);
                    i += 2;
                    continue;
                }
            } else if (isDigitByte(trail) && i + 3 < n && p[i + 2] >= kLeadFirst && p[i + 2] <= kLeadLast &&
                       isDigitByte(p[i + 3])) {
                if (const char32_t cp = decodeFourByte(p + i); cp != 0) {
                    std::string encoded;
                    appendUtf8(encoded, cp);
                    q = std::copy(encoded.begin(), encoded.end(), q);
                    i += 4;
                    continue;
                }
            }
        }
        // Not a valid code: one replacement character (or the byte kept) for the lead byte, then go on
        // with the next byte.
        q = putBmp(q, keepBytes ? kKeptByteFirst + (b - 0x80) : kReplacementChar);
        ++i;
    }
    return std::string(buffer.get(), static_cast<std::size_t>(q - buffer.get()));
}

}  // namespace

std::string cp936ToUtf8(std::string_view bytes) { return decode(bytes, false); }

std::string cp936ToUtf8KeepingBytes(std::string_view bytes) { return decode(bytes, true); }

std::string utf8ToCp936(std::string_view utf8) { return encode(utf8, Fallback::FourByte); }

std::string utf8ToCp936KeepingBytes(std::string_view utf8) { return encode(utf8, Fallback::FourByte, true); }

std::string utf8ToGbkWithReferences(std::string_view utf8) { return encode(utf8, Fallback::Reference); }

std::uint16_t cp936DoubleByteCode(char32_t cp) {
    if (cp < 0x80 || cp == kEuro) return 0;
    return cp <= 0xFFFF ? tables().encode[cp] : tables().codeOfAstral(cp);
}

bool isValidCp936(std::string_view bytes) {
    const GbkTables& t = tables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b <= 0x80) {
            ++i;
            continue;
        }
        if (b > kLeadLast || i + 1 >= n) return false;
        const unsigned char trail = p[i + 1];
        if (trail >= kTrailFirst && trail <= kTrailLast && trail != 0x7F) {
            if (t.decode[(b - kLeadFirst) * kTrailCount + (trail - kTrailFirst)] == 0 &&
                t.astralOf(static_cast<std::uint16_t>(b << 8 | trail)) == 0)
                return false;
            i += 2;
        } else if (isDigitByte(trail) && i + 3 < n && p[i + 2] >= kLeadFirst && p[i + 2] <= kLeadLast &&
                   isDigitByte(p[i + 3]) && decodeFourByte(p + i) != 0) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

bool isDoubleByteInCp936(char32_t cp) {
    if (cp < 0x80 || cp == kEuro) return false;
    return cp <= 0xFFFF ? tables().encode[cp] != 0 : tables().codeOfAstral(cp) != 0;
}

}  // namespace velmo
