#include "toolbox/script_map.h"

#include <exception>
#include <memory>
#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>

#include "common/error.h"
#include "text/cp936.h"
#include "text/text_lines.h"
#include "text/utf8.h"

namespace velmo {
namespace {

// Ranges of the characters the dictionaries can hold keys for beyond code page 936's two-byte
// codes: CJK extension A, the unified block, compatibility ideographs and the supplementary planes.
constexpr std::pair<char32_t, char32_t> kHanRanges[] = {
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x323AF}};

bool isLead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
bool isTrail(unsigned char b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

std::string configFor(ScriptDirection direction) {
    // Segmenting with the character dictionary itself makes every character its own segment.
    const std::string dict = direction == ScriptDirection::ToTraditional ? "STCharacters.ocd2" : "TSCharacters.ocd2";
    return R"({"name":"one character for one character","segmentation":{"type":"mmseg","dict":{"type":"ocd2","file":")" +
           dict + R"("}},"conversion_chain":[{"dict":{"type":"ocd2","file":")" + dict + R"("}}]})";
}

std::vector<char32_t> candidateCharacters() {
    std::vector<char32_t> out;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = cp936ToUtf8(std::string_view(pair, 2));
            std::size_t pos = 0;
            const char32_t cp = nextCodePoint(utf8, pos);
            if (pos == utf8.size() && cp != kReplacementChar) out.push_back(cp);
        }
    }
    for (const auto& [first, last] : kHanRanges)
        for (char32_t cp = first; cp <= last; ++cp) out.push_back(cp);
    return out;
}

Result<std::unique_ptr<ScriptMap>> buildMap(ScriptDirection direction) {
    const std::vector<char32_t> candidates = candidateCharacters();
    std::string input;
    input.reserve(candidates.size() * 5);
    for (char32_t cp : candidates) {
        appendUtf8(input, cp);
        input.push_back('\n');
    }
    std::string output;
    try {
        opencc::Config config;
        output = config.NewFromString(configFor(direction), VELMO_OPENCC_DATA_DIR)->Convert(input);
    } catch (const std::exception& e) {
        return makeError(std::string("无法载入简繁转换字典: ") + e.what());
    }
    const std::vector<std::string_view> converted = splitLines(output);
    if (converted.size() != candidates.size()) return makeError("简繁转换字典的结果与字符不对应");

    auto map = std::make_unique<ScriptMap>();
    std::vector<std::pair<char32_t, char32_t>> pairs;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::size_t pos = 0;
        const char32_t to = nextCodePoint(converted[i], pos);
        if (pos != converted[i].size() || to == candidates[i]) continue;  // unchanged, or not one character
        pairs.emplace_back(candidates[i], to);
        if (candidates[i] < 0x10000)
            map->basicPlane[candidates[i]] = to;
        else
            map->supplementary.emplace(candidates[i], to);
    }
    for (const auto& [from, to] : pairs) {
        std::string fromUtf8, toUtf8;
        appendUtf8(fromUtf8, from);
        appendUtf8(toUtf8, to);
        const std::string fromBytes = utf8ToCp936(fromUtf8);
        const std::string toBytes = utf8ToCp936(toUtf8);
        if (fromBytes.size() != 2 || toBytes.size() != 2 || !isLead(static_cast<unsigned char>(toBytes[0]))) continue;
        const auto code = [](const std::string& b) {
            return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) << 8 | static_cast<unsigned char>(b[1]));
        };
        map->cp936[code(fromBytes)] = code(toBytes);
    }
    return map;
}

const Result<std::unique_ptr<ScriptMap>>& cachedMap(ScriptDirection direction) {
    if (direction == ScriptDirection::ToTraditional) {
        static const Result<std::unique_ptr<ScriptMap>> toTraditional = buildMap(direction);
        return toTraditional;
    }
    static const Result<std::unique_ptr<ScriptMap>> toSimplified = buildMap(direction);
    return toSimplified;
}

}  // namespace

char32_t ScriptMap::lookup(char32_t cp) const {
    if (cp < 0x10000) return basicPlane[cp] ? basicPlane[cp] : cp;
    const auto found = supplementary.find(cp);
    return found == supplementary.end() ? cp : found->second;
}

Result<const ScriptMap*> scriptMap(ScriptDirection direction) {
    const Result<std::unique_ptr<ScriptMap>>& map = cachedMap(direction);
    if (!map) return map.error();
    return map->get();
}

void mapCp936Bytes(std::string& bytes, const ScriptMap& map) {
    const std::size_t n = bytes.size();
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = byteAt(i);
        if (!isLead(lead) || i + 1 == n) {
            ++i;
            continue;
        }
        const unsigned char second = byteAt(i + 1);
        if (second >= 0x30 && second <= 0x39) {  // a four-byte code: not mapped, skipped whole
            i += (i + 3 < n && isLead(byteAt(i + 2)) && byteAt(i + 3) >= 0x30 && byteAt(i + 3) <= 0x39) ? 4 : 1;
            continue;
        }
        if (!isTrail(second)) {
            ++i;
            continue;
        }
        if (const std::uint16_t to = map.cp936[static_cast<std::size_t>(lead) << 8 | second]) {
            bytes[i] = static_cast<char>(to >> 8);
            bytes[i + 1] = static_cast<char>(to & 0xFF);
        }
        i += 2;
    }
}

std::string mapUtf8Text(std::string_view text, const ScriptMap& map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
        out.append(text.substr(start, i - start));
        if (i == text.size()) break;
        const std::size_t charStart = i;
        const char32_t cp = nextCodePoint(text, i);
        const char32_t to = map.lookup(cp);
        if (to == cp)
            out.append(text.substr(charStart, i - charStart));
        else
            appendUtf8(out, to);
    }
    return out;
}

}  // namespace velmo
