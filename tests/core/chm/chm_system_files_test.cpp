// The #SYSTEM, #WINDOWS and #STRINGS files, parsed back as a viewer reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chm/chm_system_file.h"
#include "chm/chm_windows_file.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using namespace velmo::chm;

std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s.at(at + static_cast<std::size_t>(i)));
    return v;
}

struct Record {
    std::uint16_t code;
    std::string data;
};

// Walks the records; fails the test when one reaches past the end.
std::vector<Record> records(const std::string& system) {
    std::vector<Record> out;
    std::size_t at = 4;
    while (at < system.size()) {
        EXPECT_LE(at + 4, system.size());
        const std::uint32_t length = le(system, at + 2, 2);
        EXPECT_LE(at + 4 + length, system.size());
        out.push_back({static_cast<std::uint16_t>(le(system, at, 2)), system.substr(at + 4, length)});
        at += 4 + length;
    }
    EXPECT_EQ(at, system.size());
    return out;
}

// A string record's text: NUL-terminated where the length says, decoded from code page 936.
std::string text(const Record& r) {
    EXPECT_FALSE(r.data.empty());
    EXPECT_EQ(r.data.back(), '\0') << "record " << r.code;
    EXPECT_EQ(r.data.find('\0'), r.data.size() - 1) << "record " << r.code;
    return cp936ToUtf8(r.data.substr(0, r.data.find('\0')));
}

TEST(ChmSystemFile, RecordsOfABookParseBack) {
    ChmSystemInfo info;
    info.contentsFile = "tarnex.hhc";
    info.indexFile = "tarnex.hhk";
    info.defaultTopic = "tarnex.htm";
    info.title = " 书名 Book";
    info.defaultWindow = "Corvane";
    info.compiledFile = "VelmoResult";
    info.defaultFont = "宋体,9,134";
    info.fullTextSearch = true;
    info.timestamp = 1700000000;
    const std::string bytes = systemFileBytes(info);
    EXPECT_EQ(le(bytes, 0, 4), 3u);

    std::map<std::uint16_t, Record> byCode;
    for (const Record& r : records(bytes)) EXPECT_TRUE(byCode.emplace(r.code, r).second) << "twice: " << r.code;
    const std::map<std::uint16_t, std::string> strings = {
        {0, "tarnex.hhc"}, {1, "tarnex.hhk"}, {2, "tarnex.htm"}, {3, " 书名 Book"},
        {5, "Corvane"},    {6, "VelmoResult"}, {16, "宋体,9,134"},
    };
    for (const auto& [code, expected] : strings) {
        ASSERT_TRUE(byCode.count(code)) << code;
        EXPECT_EQ(text(byCode[code]), expected) << code;
    }
    // The title is stored in code page 936, two bytes per Chinese character.
    EXPECT_EQ(byCode[3].data, std::string(" \xCA\xE9\xC3\xFB Book", 10) + '\0');
    ASSERT_TRUE(byCode.count(9));
    EXPECT_FALSE(text(byCode[9]).empty());

    const std::string& flags = byCode[4].data;
    ASSERT_EQ(flags.size(), 36u);
    EXPECT_EQ(le(flags, 0, 4), 0x0804u);
    EXPECT_EQ(le(flags, 4, 4), 1u);  // double-byte code page
    EXPECT_EQ(le(flags, 8, 4), 1u);  // full-text search
    const std::uint64_t fileTime = le(flags, 20, 4) | std::uint64_t{le(flags, 24, 4)} << 32;
    EXPECT_EQ(fileTime / 10000000 - 11644473600ULL, 1700000000u);
    ASSERT_EQ(byCode[10].data.size(), 4u);
    EXPECT_EQ(le(byCode[10].data, 0, 4), 1700000000u);
}

TEST(ChmSystemFile, LeavesOutWhatTheProjectDoesNotName) {
    ChmSystemInfo info;
    info.defaultTopic = "a.htm";
    info.languageId = 0x0409;
    std::map<std::uint16_t, Record> byCode;
    for (const Record& r : records(systemFileBytes(info))) byCode.emplace(r.code, r);
    for (std::uint16_t absent : {0, 1, 5, 16}) EXPECT_EQ(byCode.count(absent), 0u) << absent;
    EXPECT_EQ(text(byCode.at(2)), "a.htm");
    EXPECT_EQ(le(byCode.at(4).data, 0, 4), 0x0409u);
    EXPECT_EQ(le(byCode.at(4).data, 4, 4), 0u);  // English is single-byte
}

// The string #STRINGS holds at an offset, decoded.
std::string stringAt(const std::string& strings, std::uint32_t offset) {
    EXPECT_LT(offset, strings.size());
    const std::size_t end = strings.find('\0', offset);
    EXPECT_NE(end, std::string::npos);
    return cp936ToUtf8(strings.substr(offset, end - offset));
}

TEST(ChmWindowsFile, ProjectWindowLineParsesIntoEntryAndStrings) {
    const std::optional<ChmWindow> parsed = parseWindowLine(
        "Corvane=\" 书 \" , \"tarnex.hhc\",\"tarnex.hhk\",\"tarnex.htm\",\"0quibvelmo.htm\",\"tarnex_about.htm\","
        "\"版权声明\",\"tarnex_register.htm\",\"补充说明\",0x63520,220,0x6C304E,[0,0,514,442],,,,,,,0");
    ASSERT_TRUE(parsed);
    ChmWindow second;
    second.name = "other";
    second.caption = " 书 ";  // shared with the first window: stored once
    const ChmWindowFiles files = windowFiles({*parsed, second});
    const std::string& w = files.windows;
    const std::string& s = files.strings;

    ASSERT_EQ(w.size(), 8u + 2 * kWindowEntrySize);
    EXPECT_EQ(le(w, 0, 4), 2u);
    EXPECT_EQ(le(w, 4, 4), kWindowEntrySize);
    EXPECT_EQ(s.at(0), '\0');  // offset 0 is "none"

    namespace wf = window_field;
    const std::string e = w.substr(8, kWindowEntrySize);
    EXPECT_EQ(le(e, 0, 4), kWindowEntrySize);
    const struct {
        std::size_t field;
        const char* expected;
    } texts[] = {
        {wf::kName, "Corvane"},          {wf::kCaption, " 书 "},           {wf::kContentsFile, "tarnex.hhc"},
        {wf::kIndexFile, "tarnex.hhk"},  {wf::kDefaultTopic, "tarnex.htm"}, {wf::kHome, "0quibvelmo.htm"},
        {wf::kJump1Url, "tarnex_about.htm"}, {wf::kJump1Text, "版权声明"},  {wf::kJump2Url, "tarnex_register.htm"},
        {wf::kJump2Text, "补充说明"},
    };
    for (const auto& t : texts) {
        EXPECT_NE(le(e, t.field, 4), 0u) << t.expected;
        EXPECT_EQ(stringAt(s, le(e, t.field, 4)), t.expected);
    }
    EXPECT_EQ(le(e, wf::kProperties, 4), 0x63520u);
    EXPECT_EQ(le(e, wf::kNavWidth, 4), 220u);
    EXPECT_EQ(le(e, wf::kToolbarFlags, 4), 0x6C304Eu);
    const std::uint32_t position[] = {0, 0, 514, 442};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(le(e, wf::kPosition + 4 * i, 4), position[i]);
    // Properties, position, navigation width and buttons were given; styles and show state were not.
    EXPECT_EQ(le(e, wf::kValidMembers, 4), 0x0002u | 0x0010u | 0x0020u | 0x0100u);

    const std::string e2 = w.substr(8 + kWindowEntrySize, kWindowEntrySize);
    EXPECT_EQ(le(e2, wf::kCaption, 4), le(e, wf::kCaption, 4));
    EXPECT_EQ(stringAt(s, le(e2, wf::kName, 4)), "other");
    EXPECT_EQ(le(e2, wf::kContentsFile, 4), 0u);
    EXPECT_EQ(le(e2, wf::kValidMembers, 4), 0u);
}

TEST(ChmWindowsFile, NoStringCrossesABlockOf4096Bytes) {
    std::vector<ChmWindow> windows;
    for (int i = 0; i < 40; ++i) {
        ChmWindow w;
        w.name = "w" + std::to_string(i);
        w.caption = std::string(150, static_cast<char>('a' + i % 26)) + std::to_string(i);
        windows.push_back(w);
    }
    const ChmWindowFiles files = windowFiles(windows);
    ASSERT_GT(files.strings.size(), 4096u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const std::uint32_t offset = le(files.windows, 8 + i * kWindowEntrySize + window_field::kCaption, 4);
        EXPECT_EQ(stringAt(files.strings, offset), windows[i].caption);
        EXPECT_EQ(offset / 4096, (offset + windows[i].caption.size()) / 4096) << i;
    }
}

TEST(ChmWindowsFile, RejectsALineWithoutName) {
    EXPECT_FALSE(parseWindowLine("\"caption\",\"a.hhc\""));
    EXPECT_FALSE(parseWindowLine("=\"caption\""));
}

}  // namespace
}  // namespace velmo
