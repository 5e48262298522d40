// The style-sheet and effect libraries: plain text items in a folder, and the effect categories.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/effect_library.h"
#include "library/style_sheet_library.h"
#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::RecordingFrontend;
using test::TempFolder;

class PlainLibrariesTest : public ::testing::Test {
protected:
    PlainLibrariesTest() : folder_(dir_ / "home"), sheets_(folder_), effects_(folder_) {}

    std::string read(const std::string& relative) const { return TempFolder::readFile(dir_ / ("home/" + relative)); }
    bool exists(const std::string& relative) const { return fs::exists(dir_ / ("home/" + relative)); }

    TempFolder dir_;
    ProgramFolder folder_;
    StyleSheetLibrary sheets_;
    EffectLibrary effects_;
    RecordingFrontend frontend_;
};

TEST_F(PlainLibrariesTest, StyleSheetsAreSavedUnderTheTypedNameAndRenamedWithoutLoss) {
    EXPECT_EQ(sheets_.save("空白", "  ", frontend_), LibraryOutcome::Unchanged);
    EXPECT_EQ(sheets_.save("  ", "a{}", frontend_), LibraryOutcome::Unchanged);
    ASSERT_EQ(sheets_.save(" 书香 ", "body{color:#333}\r\n", frontend_), LibraryOutcome::Done);
    EXPECT_EQ(read("css/书香"), utf8ToCp936("body{color:#333}\r\n\r\n"));  // no extension added; CR LF appended
    EXPECT_EQ(sheets_.names(), std::vector<std::string>{"书香"});
    EXPECT_EQ(sheets_.load("书香"), "body{color:#333}\r\n\r\n");

    for (const char* same : {"书香", " 书香 "})
        EXPECT_EQ(sheets_.rename("书香", same, "edited{}", frontend_), LibraryOutcome::Unchanged) << same;
    EXPECT_EQ(sheets_.load("书香"), "body{color:#333}\r\n\r\n");

    ASSERT_EQ(sheets_.rename("书香", "墨香.css", "edited{}", frontend_), LibraryOutcome::Done);
    EXPECT_EQ(sheets_.names(), std::vector<std::string>{"墨香.css"});
    EXPECT_EQ(sheets_.load("墨香.css"), "edited{}\r\n");  // the editor's text, edited or not

    // The scratch folder is no style sheet and no name for one.
    ASSERT_TRUE(sheets_.preview("p{}").ok());
    EXPECT_EQ(sheets_.save("test", "a{}", frontend_), LibraryOutcome::Failed);
    EXPECT_EQ(sheets_.rename("墨香.css", "../逃出", "a{}", frontend_), LibraryOutcome::Failed);
    EXPECT_EQ(sheets_.names(), std::vector<std::string>{"墨香.css"});
}

TEST_F(PlainLibrariesTest, StyleSheetDeleteAsksAndPreviewWritesTestCss) {
    ASSERT_EQ(sheets_.save("夜间.css", "body{}", frontend_), LibraryOutcome::Done);
    frontend_.answers = {false};
    EXPECT_EQ(sheets_.remove("夜间.css", frontend_), LibraryOutcome::Declined);
    EXPECT_EQ(frontend_.questions, std::vector<std::string>{"你确认要删除如下 CSS 文件吗?\r\n\r\n夜间.css"});
    frontend_.answers = {true};
    EXPECT_EQ(sheets_.remove("夜间.css", frontend_), LibraryOutcome::Done);
    EXPECT_FALSE(exists("css/夜间.css"));
    EXPECT_EQ(sheets_.remove("夜间.css", frontend_), LibraryOutcome::Failed);

    EXPECT_EQ(sheets_.preview("h1{color:red}").value(), dir_ / "home/css/test/0quibvelmo.htm");
    EXPECT_EQ(read("css/test/test.css"), "h1{color:red}\r\n");
}

TEST_F(PlainLibrariesTest, CategoriesComeWithTheirPreviewFolder) {
    EXPECT_EQ(effects_.addCategory("  ", frontend_), LibraryOutcome::Unchanged);
    ASSERT_EQ(effects_.addCategory(" 鼠标特效 ", frontend_), LibraryOutcome::Done);
    EXPECT_TRUE(fs::is_directory(dir_ / "home/code/鼠标特效/test"));
    EXPECT_EQ(effects_.categories(), std::vector<std::string>{"鼠标特效"});
    EXPECT_EQ(effects_.addCategory("../外面", frontend_), LibraryOutcome::Failed);

    const std::string page = effects_.preview("鼠标特效", "<script>\r\nvar a = 1;\r\n</script>").value();
    EXPECT_EQ(page, dir_ / "home/code/鼠标特效/test/0quibvelmo.htm");
    EXPECT_EQ(TempFolder::readFile(page), "<script>\r\nvar a = 1;\r\n</script>\r\n");

    const PlainItemFolder snippets = effects_.snippets("鼠标特效");
    ASSERT_EQ(snippets.save("星星", "<b>*</b>", frontend_), LibraryOutcome::Done);
    EXPECT_EQ(snippets.rename("星星", "星星", "", frontend_), LibraryOutcome::Unchanged);
    EXPECT_EQ(snippets.load("星星"), "<b>*</b>\r\n");
    EXPECT_EQ(snippets.names(), std::vector<std::string>{"星星"});  // the preview folder is no snippet

    frontend_.answers = {false};
    EXPECT_EQ(effects_.removeCategory("鼠标特效", frontend_), LibraryOutcome::Declined);
    EXPECT_EQ(frontend_.questions.back(), "你确认要删除如下类别吗?\r\n\r\n鼠标特效");
    frontend_.answers = {true};
    ASSERT_EQ(effects_.removeCategory("鼠标特效", frontend_), LibraryOutcome::Done);
    EXPECT_FALSE(exists("code/鼠标特效"));
    EXPECT_TRUE(snippets.names().empty());
}

TEST_F(PlainLibrariesTest, DeletingACategoryKeepsWhatItDoesNotOwn) {
    ASSERT_EQ(effects_.addCategory("背景", frontend_), LibraryOutcome::Done);
    ASSERT_EQ(effects_.snippets("背景").save("雪花", "<i>*</i>", frontend_), LibraryOutcome::Done);
    dir_.write("home/code/背景/图片/snow.png", "PNG");
    dir_.write("home/code/留着/别删", "x");

    frontend_.answers = {true};
    ASSERT_EQ(effects_.removeCategory("背景", frontend_), LibraryOutcome::Done);
    EXPECT_FALSE(exists("code/背景/雪花"));
    EXPECT_FALSE(exists("code/背景/test"));
    EXPECT_EQ(read("code/背景/图片/snow.png"), "PNG");  // a folder the steps do not cover stays

    for (const char* outside : {"..", "", "没有"}) {
        frontend_.answers = {true};
        EXPECT_EQ(effects_.removeCategory(outside, frontend_), LibraryOutcome::Failed) << outside;
    }
    EXPECT_EQ(read("code/留着/别删"), "x");
}

}  // namespace
}  // namespace velmo
