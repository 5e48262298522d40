#include "chm/chm_windows_file.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "chm/chm_integers.h"
#include "text/cp936.h"

namespace velmo::chm {
namespace {

// Bits of the valid-members field: a viewer uses a number only when its bit is set.
constexpr std::uint32_t kValidProperties = 0x0002;
constexpr std::uint32_t kValidStyles = 0x0004;
constexpr std::uint32_t kValidExtendedStyles = 0x0008;
constexpr std::uint32_t kValidPosition = 0x0010;
constexpr std::uint32_t kValidNavWidth = 0x0020;
constexpr std::uint32_t kValidShowState = 0x0040;
constexpr std::uint32_t kValidToolbarFlags = 0x0100;
constexpr std::uint32_t kValidExpansion = 0x0200;
constexpr std::uint32_t kValidTabPosition = 0x0400;
constexpr std::uint32_t kValidNavigationTab = 0x2000;

// Viewers read #STRINGS in 4096-byte blocks and take no string across a block's end.
constexpr std::size_t kStringBlock = 4096;

class StringTable {
public:
    StringTable() : bytes_(1, '\0') {}  // offset 0 is the empty string, meaning "none"

    std::uint32_t add(const std::string& utf8) {
        if (utf8.empty()) return 0;
        const std::string encoded = utf8ToCp936(utf8);
        if (auto found = offsets_.find(encoded); found != offsets_.end()) return found->second;
        const std::size_t used = bytes_.size() % kStringBlock;
        if (encoded.size() + 1 < kStringBlock && used + encoded.size() + 1 > kStringBlock)
            bytes_.append(kStringBlock - used, '\0');
        const auto offset = static_cast<std::uint32_t>(bytes_.size());
        bytes_ += encoded;
        bytes_.push_back('\0');
        offsets_.emplace(encoded, offset);
        return offset;
    }

    std::string bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::map<std::string, std::uint32_t> offsets_;
};

void set32(std::string& entry, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) entry[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<std::uint32_t> number(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return std::nullopt;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The fields after "=", split at commas outside quotes and brackets, quotes removed. Blanks count only
// inside quotes: projects put them around commas, and a caption keeps the ones it was given.
std::vector<std::string> fieldsOf(std::string_view text) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    int depth = 0;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) continue;
        else if (!quoted && c == '[') ++depth, fields.back().push_back(c);
        else if (!quoted && c == ']') --depth, fields.back().push_back(c);
        else if (!quoted && depth == 0 && c == ',') fields.emplace_back();
        else fields.back().push_back(c);
    }
    return fields;
}

std::optional<std::array<std::int32_t, 4>> rectangle(std::string_view s) {
    s = trimmed(s);
    if (s.size() < 2 || s.front() != '[' || s.back() != ']') return std::nullopt;
    const std::vector<std::string> parts = fieldsOf(s.substr(1, s.size() - 2));
    if (parts.size() != 4) return std::nullopt;
    std::array<std::int32_t, 4> r{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<std::uint32_t> v = number(parts[i]);
        if (!v) return std::nullopt;
        r[i] = static_cast<std::int32_t>(*v);
    }
    return r;
}

}  // namespace

std::optional<ChmWindow> parseWindowLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    ChmWindow w;
    w.name = std::string(trimmed(line.substr(0, equals)));
    if (w.name.empty()) return std::nullopt;
    std::vector<std::string> f = fieldsOf(line.substr(equals + 1));
    f.resize(std::max<std::size_t>(f.size(), 20));
    w.caption = f[0];
    w.contentsFile = f[1];
    w.indexFile = f[2];
    w.defaultTopic = f[3];
    w.home = f[4];
    w.jump1Url = f[5];
    w.jump1Text = f[6];
    w.jump2Url = f[7];
    w.jump2Text = f[8];
    w.properties = number(f[9]);
    w.navWidth = number(f[10]);
    w.toolbarFlags = number(f[11]);
    w.position = rectangle(f[12]);
    w.styles = number(f[13]);
    w.extendedStyles = number(f[14]);
    w.showState = number(f[15]);
    w.notExpanded = number(f[16]);
    w.navigationTab = number(f[17]);
    w.tabPosition = number(f[18]);
    w.notifyId = number(f[19]);
    return w;
}

ChmWindowFiles windowFiles(const std::vector<ChmWindow>& windows) {
    namespace wf = window_field;
    StringTable strings;
    std::string out;
    put32(out, static_cast<std::uint32_t>(windows.size()));
    put32(out, kWindowEntrySize);
    for (const ChmWindow& w : windows) {
        std::string e(kWindowEntrySize, '\0');
        set32(e, 0x00, kWindowEntrySize);
        // 0x04 stays 0: the strings are in the book's code page, not UTF-16.
        set32(e, wf::kName, strings.add(w.name));
        set32(e, wf::kCaption, strings.add(w.caption));
        set32(e, wf::kContentsFile, strings.add(w.contentsFile));
        set32(e, wf::kIndexFile, strings.add(w.indexFile));
        set32(e, wf::kDefaultTopic, strings.add(w.defaultTopic));
        set32(e, wf::kHome, strings.add(w.home));
        set32(e, wf::kJump1Text, strings.add(w.jump1Text));
        set32(e, wf::kJump2Text, strings.add(w.jump2Text));
        set32(e, wf::kJump1Url, strings.add(w.jump1Url));
        set32(e, wf::kJump2Url, strings.add(w.jump2Url));

        std::uint32_t valid = 0;
        auto put = [&](const std::optional<std::uint32_t>& v, std::size_t at, std::uint32_t bit) {
            if (!v) return;
            set32(e, at, *v);
            valid |= bit;
        };
        put(w.properties, wf::kProperties, kValidProperties);
        put(w.styles, 0x18, kValidStyles);
        put(w.extendedStyles, 0x1C, kValidExtendedStyles);
        put(w.showState, 0x30, kValidShowState);
        put(w.navWidth, wf::kNavWidth, kValidNavWidth);
        put(w.toolbarFlags, wf::kToolbarFlags, kValidToolbarFlags);
        put(w.notExpanded, 0x74, kValidExpansion);
        put(w.navigationTab, 0x78, kValidNavigationTab);
        put(w.tabPosition, 0x7C, kValidTabPosition);
        if (w.notifyId) set32(e, 0x80, *w.notifyId);
        if (w.position) {
            for (std::size_t i = 0; i < 4; ++i)
                set32(e, wf::kPosition + 4 * i, static_cast<std::uint32_t>((*w.position)[i]));
            valid |= kValidPosition;
        }
        set32(e, wf::kValidMembers, valid);
        out += e;
    }
    return {out, strings.bytes()};
}

}  // namespace velmo::chm
