#include "settings/decoration_settings.h"

#include <gtest/gtest.h>

#include "paths/file_ops.h"
#include "settings/settings_files.h"
#include "support/program_folder_fixture.h"
#include "text/text_files.h"

namespace velmo {
namespace {

using test::TempFolder;

TEST(DecorationSettings, KeywordsAndTargetsAreCompactedIndependently) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ASSERT_TRUE(saveLinkKeywords(folder, {"甲", "", "丙"}, {"a.htm", "b.htm", "c.htm"}).ok());
    ConversionSettings s;
    LoadDecorationSettings(folder, s);
    EXPECT_EQ(s.LinkKeywords, (std::vector<std::string>{"甲", "丙", ""}));
    EXPECT_EQ(s.LinkTargets, (std::vector<std::string>{"a.htm", "b.htm", "c.htm", ""}));

    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back("k" + std::to_string(i));
    ASSERT_TRUE(saveLinkKeywords(folder, twelve, twelve).ok());
    LoadDecorationSettings(folder, s);
    EXPECT_EQ(s.LinkKeywords.size(), kMaxLinkKeywords);
}

TEST(DecorationSettings, MetaAndCharset) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ASSERT_TRUE(saveMetaSettings(folder, " big5 ", " 小说, 散文 ", "描述").ok());
    EXPECT_EQ(ReadAllLines(folder.path(settings_files::kMeta)), " big5 \r\n 小说, 散文 \r\n描述\r\n");
    ConversionSettings s;
    LoadDecorationSettings(folder, s);
    EXPECT_EQ(s.Charset, "big5");
    EXPECT_EQ(s.MetaKeywords, "小说, 散文");

    const std::pair<const char*, const char*> charsets[] = {
        {"big5", "big5"}, {"utf-8", "utf-8"}, {"gb", "gb2312"}, {"", "gb2312"}, {"  gbk  ", "gb2312"},
        {"windows-1252", "windows-1252"},
        // What a damaged file or a slip brings never reaches a page's head.
        {"zz\x01\xEF\xBF\xBD garbage!!", "gb2312"}, {"big5\" onload=\"x", "gb2312"}, {"nosuchcharset", "gb2312"},
    };
    for (const auto& [stored, effective] : charsets) EXPECT_EQ(effectiveCharset(stored), effective) << stored;
}

TEST(DecorationSettings, CustomTitlesAndOfficeFlags) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ASSERT_TRUE(saveCustomTitle(folder, settings_files::kImageWindowTitle, std::string("  我的相册 ")).ok());
    ConversionSettings s;
    LoadDecorationSettings(folder, s);
    EXPECT_EQ(s.ImageWindowTitle, "我的相册\r\n");
    EXPECT_EQ(s.FlashWindowTitle, std::nullopt);
    ASSERT_TRUE(saveCustomTitle(folder, settings_files::kImageWindowTitle, std::nullopt).ok());
    LoadDecorationSettings(folder, s);
    EXPECT_EQ(s.ImageWindowTitle, std::nullopt);

    EXPECT_TRUE(usesLaterOfficeHelpers(folder));  // as shipped
    ASSERT_TRUE(setOffice2000(folder, true).ok());
    EXPECT_FALSE(usesLaterOfficeHelpers(folder));
    EXPECT_EQ(ReadAllLines(folder.path(settings_files::kOffice2000Flag)), "?!!?\r\n");
    ASSERT_TRUE(setOffice2000(folder, false).ok());
    EXPECT_TRUE(usesLaterOfficeHelpers(folder));
    EXPECT_FALSE(FileExists(folder.path(settings_files::kOffice2000Flag)));
}

TEST(DecorationSettings, EbookTitleIsCutTo62Characters) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    EXPECT_EQ(readEbookTitle(folder), "");
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += i < 62 ? "书" : "X";
    ASSERT_TRUE(writeEbookTitle(folder, seventy + "\r\nsecond line").ok());
    EXPECT_EQ(readEbookTitle(folder), seventy.substr(0, 62 * 3));
}

TEST(DecorationSettings, LinksPerRow) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    EXPECT_EQ(readLinksPerRow(folder), 4);  // as shipped
    const std::pair<const char*, std::optional<long long>> cases[] = {
        {" 3 \r\n9", 3}, {"2.7", 2}, {"0", std::nullopt}, {"-1", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        ASSERT_TRUE(writeFileAtomic(folder.path(settings_files::kLinksPerRow), text).ok());
        EXPECT_EQ(readLinksPerRow(folder), value) << text;
    }
    ASSERT_TRUE(removeFileIfExists(folder.path(settings_files::kLinksPerRow)).ok());
    EXPECT_EQ(readLinksPerRow(folder), std::nullopt);
}

TEST(DecorationSettings, EbookMarker) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    EXPECT_FALSE(ebookMarkerExists(folder));
    ASSERT_TRUE(setEbookMarker(folder).ok());
    EXPECT_TRUE(ebookMarkerExists(folder));
    ASSERT_TRUE(removeEbookMarker(folder).ok());
    EXPECT_FALSE(ebookMarkerExists(folder));
}

}  // namespace
}  // namespace velmo
