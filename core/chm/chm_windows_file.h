#pragma once
// The book's "#WINDOWS" file and the "#STRINGS" file its entries point into: the window types of the
// project's [WINDOWS] section, each a fixed-size entry whose texts (caption, contents and index files,
// pages) are offsets into #STRINGS. Viewers size and fill their window from it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::chm {

// One window type, with its texts in UTF-8. An empty optional number leaves the viewer's own choice.
struct ChmWindow {
    std::string name;  // "Corvane"
    std::string caption;
    std::string contentsFile;
    std::string indexFile;
    std::string defaultTopic;
    std::string home;
    std::string jump1Url;
    std::string jump1Text;
    std::string jump2Url;
    std::string jump2Text;
    std::optional<std::uint32_t> properties;    // navigation pane flags: tabs, search, remembering the place
    std::optional<std::uint32_t> navWidth;      // pixels
    std::optional<std::uint32_t> toolbarFlags;  // which buttons show
    std::optional<std::array<std::int32_t, 4>> position;  // left, top, right, bottom
    std::optional<std::uint32_t> styles;
    std::optional<std::uint32_t> extendedStyles;
    std::optional<std::uint32_t> showState;
    std::optional<std::uint32_t> notExpanded;  // 1: the navigation pane starts closed
    std::optional<std::uint32_t> navigationTab;
    std::optional<std::uint32_t> tabPosition;
    std::optional<std::uint32_t> notifyId;
};

// A project's window line: name="caption","hhc","hhk","default","home","jump1 url","jump1 text",
// "jump2 url","jump2 text",properties,nav width,buttons,[l,t,r,b],styles,ex styles,show,not expanded,
// tab,tab position,notify id. Numbers may be decimal or 0x hexadecimal; empty fields stay unset.
std::optional<ChmWindow> parseWindowLine(std::string_view line);

inline constexpr std::uint32_t kWindowEntrySize = 196;

// Offsets of the fields in an entry that viewers read.
namespace window_field {
inline constexpr std::size_t kName = 0x08;
inline constexpr std::size_t kValidMembers = 0x0C;
inline constexpr std::size_t kProperties = 0x10;
inline constexpr std::size_t kCaption = 0x14;
inline constexpr std::size_t kPosition = 0x20;
inline constexpr std::size_t kNavWidth = 0x4C;
inline constexpr std::size_t kContentsFile = 0x60;
inline constexpr std::size_t kIndexFile = 0x64;
inline constexpr std::size_t kDefaultTopic = 0x68;
inline constexpr std::size_t kHome = 0x6C;
inline constexpr std::size_t kToolbarFlags = 0x70;
inline constexpr std::size_t kJump1Text = 0x9C;
inline constexpr std::size_t kJump2Text = 0xA0;
inline constexpr std::size_t kJump1Url = 0xA4;
inline constexpr std::size_t kJump2Url = 0xA8;
}  // namespace window_field

struct ChmWindowFiles {
    std::string windows;  // "#WINDOWS"
    std::string strings;  // "#STRINGS"
};

ChmWindowFiles windowFiles(const std::vector<ChmWindow>& windows);

}  // namespace velmo::chm
