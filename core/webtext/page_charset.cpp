#include "webtext/page_charset.h"

#include <algorithm>
#include <cerrno>

#include "text/charset_guess.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace velmo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool knownToConverter(const std::string& name) {
    iconv_t probe = ::iconv_open("UTF-8", name.c_str());
    if (probe == reinterpret_cast<iconv_t>(-1)) return false;
    ::iconv_close(probe);
    return true;
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::string> charsetForLabel(std::string_view label) {
    const std::string l = toLowerAscii(trimSpaces(label));
    if (l.empty()) return std::nullopt;
    for (std::string_view gb : {"gb2312", "gbk", "gb18030", "x-gbk", "cp936", "ms936", "windows-936", "csgb2312",
                                "chinese", "gb_2312-80", "gb_2312", "iso-ir-58", "x-euc-cn", "euc-cn"})
        if (l == gb) return "GB18030";
    if (l == "utf-8" || l == "utf8" || l == "unicode-1-1-utf-8") return "UTF-8";
    // A page that says UTF-16 in its own bytes cannot be UTF-16 (a mark would have said so).
    if (l.starts_with("utf-16") || l == "unicode") return "UTF-8";
    if (l == "big5" || l == "big5-hkscs" || l == "cn-big5" || l == "x-x-big5") return "BIG5-HKSCS";
    for (std::string_view latin : {"iso-8859-1", "latin1", "l1", "us-ascii", "ascii", "iso8859-1", "windows-1252", "cp1252"})
        if (l == latin) return "WINDOWS-1252";
    const std::string upper = [&] {
        std::string u = l;
        for (char& c : u) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return u;
    }();
    if (knownToConverter(upper)) return upper;
    return std::nullopt;
}

bool isPlainCharsetLabel(std::string_view label) {
    return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

CharsetLabelSpan declaredCharsetSpan(std::string_view head) {
    for (std::size_t at = findIgnoreCase(head, "<meta"); at != std::string::npos; at = findIgnoreCase(head, "<meta", at + 5)) {
        const std::size_t end = head.find('>', at);
        const std::string_view tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t key = findIgnoreCase(tag, "charset");
        if (key == std::string::npos) continue;
        std::size_t v = key + 7;
        while (v < tag.size() && (tag[v] == ' ' || tag[v] == '\t')) ++v;
        if (v >= tag.size() || tag[v] != '=') continue;
        ++v;
        while (v < tag.size() && (tag[v] == ' ' || tag[v] == '\t' || tag[v] == '"' || tag[v] == '\'')) ++v;
        const std::size_t stop = std::min(tag.find_first_of("\"'; \t/>", v), tag.size());
        if (stop > v) return {at + v, at + stop};
    }
    return {};
}

std::string declaredCharsetLabel(std::string_view head) {
    const CharsetLabelSpan span = declaredCharsetSpan(head);
    return span.found() ? std::string(head.substr(span.begin, span.end - span.begin)) : std::string();
}

std::string pageCharset(std::string_view head, bool headIsWhole, std::string_view transportLabel) {
    if (startsWithUtf8Bom(head)) return "UTF-8";
    if (head.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(head[0]), b1 = static_cast<unsigned char>(head[1]);
        if (b0 == 0xFF && b1 == 0xFE) return "UTF-16LE";
        if (b0 == 0xFE && b1 == 0xFF) return "UTF-16BE";
    }
    if (auto c = charsetForLabel(transportLabel)) return *c;
    if (auto c = charsetForLabel(declaredCharsetLabel(head))) return *c;
    return (headIsWhole ? readsAsUtf8(head) : startReadsAsUtf8(head)) ? "UTF-8" : "GB18030";
}

Utf8Decoder::Utf8Decoder(const std::string& charset) {
    utf8_ = charset == "UTF-8";
    if (!utf8_) converter_ = ::iconv_open("UTF-8", charset.c_str());
    // A set the converter cannot read after all is read as code page 936, Velmo's own.
    if (!utf8_ && converter_ == reinterpret_cast<iconv_t>(-1)) converter_ = ::iconv_open("UTF-8", "GB18030");
}

Utf8Decoder::~Utf8Decoder() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(converter_);
}

std::string Utf8Decoder::decodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        if (lead < 0x80) {
            out += bytes[pos++];
            continue;
        }
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (pos + need > bytes.size() && lead >= 0xC2 && lead <= 0xF4) {
            carry_ = std::string(bytes.substr(pos));
            break;
        }
        const std::size_t start = pos;
        const char32_t c = nextCodePoint(bytes, pos);
        if (c == kReplacementChar && !(pos - start == 3 && bytes.substr(start, 3) == kReplacement)) out += kReplacement;
        else out.append(bytes.substr(start, pos - start));
    }
    return out;
}

std::string Utf8Decoder::decode(std::string_view bytes) {
    std::string out = convert(bytes);
    // The byte-order mark says how to read the page; it is not part of its text.
    if (atStart_ && !out.empty()) {
        atStart_ = false;
        if (out.starts_with("\xEF\xBB\xBF")) out.erase(0, 3);
    }
    return out;
}

std::string Utf8Decoder::convert(std::string_view bytes) {
    std::string input = carry_ + std::string(bytes);
    carry_.clear();
    std::string_view in = input;
    if (utf8_) return decodeUtf8(in);
    if (converter_ == reinterpret_cast<iconv_t>(-1)) return decodeUtf8(in);

    std::string out(in.size() * 4 + 16, '\0');
    char* source = const_cast<char*>(in.data());
    std::size_t sourceLeft = in.size();
    char* target = out.data();
    std::size_t targetLeft = out.size();
    while (sourceLeft > 0) {
        if (::iconv(converter_, &source, &sourceLeft, &target, &targetLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == EINVAL) {
            // A character cut at the end of the piece: it is completed by the next one.
            carry_.assign(source, sourceLeft);
            break;
        }
        if (errno == E2BIG) {
            const std::size_t used = static_cast<std::size_t>(target - out.data());
            out.resize(out.size() * 2);
            target = out.data() + used;
            targetLeft = out.size() - used;
            continue;
        }
        // A byte that starts no character of the set.
        if (targetLeft < kReplacement.size()) {
            const std::size_t used = static_cast<std::size_t>(target - out.data());
            out.resize(out.size() * 2);
            target = out.data() + used;
            targetLeft = out.size() - used;
        }
        for (char c : kReplacement) *target++ = c;
        targetLeft -= kReplacement.size();
        ++source;
        --sourceLeft;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
}

std::string Utf8Decoder::finish() {
    const bool cut = !carry_.empty();
    carry_.clear();
    return cut ? std::string(kReplacement) : std::string();
}

bool pageReadsAsUtf8(std::string_view bytes) {
    if (!isAscii(bytes)) return readsAsUtf8(bytes);
    // Nothing in the bytes tells; what the page says of itself does, and whatever is added to it later
    // must be written that way.
    return charsetForLabel(declaredCharsetLabel(bytes)) == std::optional<std::string>("UTF-8");
}

}  // namespace velmo
