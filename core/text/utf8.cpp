#include "text/utf8.h"

#include <cstring>

#include "text/swar.h"

namespace velmo {
namespace {

inline unsigned char byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Length of the valid sequence starting at pos, or 0 when it is not valid UTF-8.
std::size_t validSequenceLength(std::string_view s, std::size_t pos) {
    const unsigned char b0 = byteAt(s, pos);
    if (b0 < 0x80) return 1;
    const std::size_t left = s.size() - pos;
    auto cont = [&](std::size_t k) { return k < left && (byteAt(s, pos + k) & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        const unsigned char b1 = byteAt(s, pos + 1);
        if (b0 == 0xE0 && b1 < 0xA0) return 0;  // overlong
        if (b0 == 0xED && b1 > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        const unsigned char b1 = byteAt(s, pos + 1);
        if (b0 == 0xF0 && b1 < 0x90) return 0;  // overlong
        if (b0 == 0xF4 && b1 > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // Plain ASCII runs are the common case; test eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        // Three-byte sequences (nearly every Chinese character) are checked inline.
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 >= 0xE1 && b0 <= 0xEC && i + 2 < n && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80 &&
            (static_cast<unsigned char>(bytes[i + 2]) & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        const std::size_t len = validSequenceLength(bytes, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string toValidUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t pos = 0; pos < bytes.size();) appendUtf8(out, nextCodePoint(bytes, pos));
    return out;
}

int keptByteAt(std::string_view text, std::size_t pos) {
    if (pos + 2 >= text.size() || byteAt(text, pos) != 0xED) return -1;
    const unsigned char b1 = byteAt(text, pos + 1), b2 = byteAt(text, pos + 2);
    if ((b1 != 0xB2 && b1 != 0xB3) || (b2 & 0xC0) != 0x80) return -1;
    const char32_t cp = 0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F);  // U+DC80 to U+DCFF
    return static_cast<int>(cp - kKeptByteFirst + 0x80);
}

std::string utf8KeepingBytes(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (validSequenceLength(bytes, pos) == 0) {
            const char32_t kept = kKeptByteFirst + (byteAt(bytes, pos++) - 0x80);
            out.push_back(static_cast<char>(0xE0 | (kept >> 12)));
            out.push_back(static_cast<char>(0x80 | ((kept >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (kept & 0x3F)));
            continue;
        }
        appendUtf8(out, nextCodePoint(bytes, pos));
    }
    return out;
}

std::string restoreKeptBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (const int kept = keptByteAt(text, pos); kept >= 0) {
            out.push_back(static_cast<char>(kept));
            pos += 3;
        } else {
            out.push_back(text[pos++]);
        }
    }
    return out;
}

char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const std::size_t len = validSequenceLength(text, pos);
    const unsigned char b0 = byteAt(text, pos);
    switch (len) {
        case 1: pos += 1; return b0;
        case 2: {
            char32_t cp = ((b0 & 0x1F) << 6) | (byteAt(text, pos + 1) & 0x3F);
            pos += 2;
            return cp;
        }
        case 3: {
            char32_t cp = ((b0 & 0x0F) << 12) | ((byteAt(text, pos + 1) & 0x3F) << 6) |
                          (byteAt(text, pos + 2) & 0x3F);
            pos += 3;
            return cp;
        }
        case 4: {
            char32_t cp = ((b0 & 0x07) << 18) | ((byteAt(text, pos + 1) & 0x3F) << 12) |
                          ((byteAt(text, pos + 2) & 0x3F) << 6) | (byteAt(text, pos + 3) & 0x3F);
            pos += 4;
            return cp;
        }
        default: pos += 1; return kReplacementChar;
    }
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        nextCodePoint(text, pos);
        ++count;
    }
    return count;
}

std::size_t countValidUtf8CodePoints(std::string_view validText) {
    // Continuation bytes are 10xxxxxx; counted eight at a time.
    std::size_t continuation = 0, i = 0;
    const std::size_t n = validText.size();
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, validText.data() + i, 8);
        continuation += swar::countHighBits(w & ~(w << 1) & swar::kHighBits);
    }
    for (; i < n; ++i) continuation += (static_cast<unsigned char>(validText[i]) & 0xC0) == 0x80;
    return n - continuation;
}

std::size_t utf8Offset(std::string_view text, std::size_t charIndex) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < charIndex && pos < text.size(); ++i) nextCodePoint(text, pos);
    return pos;
}

}  // namespace velmo
