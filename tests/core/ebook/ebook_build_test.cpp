// E-books built with the real compiler and looked into with the CHM reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "ebook/ebook_build.h"
#include "ebook/ebook_maker.h"
#include "paths/file_ops.h"
#include "platform/chm_compiler.h"
#include "platform/chm_reader.h"
#include "settings/main_settings.h"
#include "support/chm_inspect.h"
#include "support/program_folder_fixture.h"
#include "support/recording_desktop.h"
#include "support/recording_frontend.h"
#include "text/cp936.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

class EbookBuild : public ::testing::Test {
protected:
    EbookBuild() : folder_(test::preparedProgramFolder(dir_)), settings_(LoadMainSettings(folder_, frontend_)) {
        settings_.SavePath = dir_ / "save/";
        settings_.CssFile = dir_.write("look.css", "body{}");
    }

    EbookReport build(int type, const std::vector<std::string>& files, ChmCompiler& compiler) {
        settings_.ConverType = type;
        EbookTools tools{compiler, viewer_, desktop_, {}};
        return buildEbook(folder_, settings_, files, frontend_, tools);
    }
    EbookReport build(int type, const std::vector<std::string>& files) { return build(type, files, compiler_); }

    std::string text(const std::string& name, const std::string& content) {
        return dir_.write("src/" + name, utf8ToCp936(content));
    }

    TempFolder dir_;
    test::RecordingFrontend frontend_;
    ProgramFolder folder_;
    ConversionSettings settings_;
    ChmcmdCompiler compiler_;
    test::RecordingViewer viewer_;
    test::RecordingDesktop desktop_;
};

TEST_F(EbookBuild, TextFilesBecomeABookWithTheirTitles) {
    std::string longTitle;
    for (int i = 0; i < 70; ++i) longTitle += "书";
    settings_.EbookTitle = longTitle;
    const std::vector<std::string> files = {text("c1.txt", "\r\n  第一章 渡口\r\n正文"), text("c2.txt", "第二章 书铺\r\n正文"),
                                            text("c3.txt", "第三章 灯会\r\n正文")};
    const EbookReport report = build(kTypeText, files);
    ASSERT_TRUE(report.built) << (report.status.ok() ? "" : report.status.error().message);
    EXPECT_EQ(report.book, dir_ / "save/VelmoResult.chm");
    EXPECT_EQ(viewer_.shown, std::vector<std::string>{report.book});
    EXPECT_FALSE(fs::exists(dir_ / "save/VelmoResult"));  // only the book is kept

    const ChmReader book = ChmReader::open(report.book).value();
    const std::set<std::string> pages = test::chmPages(book);
    for (const char* name : {"/c1.htm", "/c2.htm", "/c3.htm", "/0quibvelmo.htm", "/tarnex.htm", "/tarnex_about.htm",
                             "/tarnex_register.htm", "/style.css", "/qrzebookfj1.css", "/qrzebookab1.css", "/qrzebookre1.css",
                             "/tarnex.hhc", "/tarnex.hhk"})
        EXPECT_TRUE(pages.count(name)) << name;
    const std::vector<std::string> titles = {"欢迎", "目录", "第一章 渡口", "第二章 书铺", "第三章 灯会"};
    EXPECT_EQ(test::sitemapNames(book, "/tarnex.hhc"), titles);
    EXPECT_EQ(test::sitemapNames(book, "/tarnex.hhk"), titles);
    EXPECT_EQ(test::chmTitle(book), longTitle.substr(0, 62 * 3));
    EXPECT_NE(cp936ToUtf8(book.read("/c2.htm").value()).find("<TITLE>第二章 书铺</TITLE>"), std::string::npos);
}

TEST_F(EbookBuild, PicturesAndWebPages) {
    const std::string photo = dir_.write("src/photo.jpeg", TempFolder::readFile(test::fixturePath("media/sunrise.jpg")));
    const std::string leaf = dir_.write("src/leaf.png", TempFolder::readFile(test::fixturePath("media/leaf.png")));
    EbookReport report = build(kTypeImage, {photo, leaf});
    ASSERT_TRUE(report.built);
    ChmReader pictures = ChmReader::open(report.book).value();
    for (const char* name : {"/photo.htm", "/photojpeg", "/leaf.htm", "/leaf.png"}) EXPECT_TRUE(pictures.has(name)) << name;
    EXPECT_EQ(test::sitemapNames(pictures, "/tarnex.hhc")[2], "photo");

    // Web pages are compiled where they stand, with what they link to; a file of the user's that
    // shares a name with a project file is left alone.
    const std::string page1 = dir_.write("web/第一页.htm", utf8ToCp936("<html><title>第一页</title><img src=\"pics/a.png\"></html>"));
    const std::string page2 = dir_.write("web/two.htm", "<html><title>Two</title><link href=\"two.css\" rel=stylesheet></html>");
    dir_.write("web/pics/a.png", TempFolder::readFile(test::fixturePath("media/leaf.png")));
    dir_.write("web/two.css", "body{background:url(bg.gif)}");
    dir_.write("web/bg.gif", "GIF89a");
    dir_.write("web/tarnex.htm", "the user's own page");
    dir_.write("web/unrelated.txt", "not part of the book");
    report = build(kTypeWebPage, {page1, page2});
    ASSERT_TRUE(report.built) << (report.status.ok() ? "" : report.status.error().message);
    ChmReader web = ChmReader::open(report.book).value();
    for (const char* name : {"/第一页.htm", "/two.htm", "/pics/a.png", "/two.css", "/bg.gif", "/0quibvelmo.htm", "/tarnex.htm"})
        EXPECT_TRUE(web.has(name)) << name;
    EXPECT_FALSE(web.has("/unrelated.txt"));
    EXPECT_EQ(test::sitemapNames(web, "/tarnex.hhc"), (std::vector<std::string>{"欢迎", "目录", "第一页", "Two"}));
    EXPECT_EQ(dir_.read("web/tarnex.htm"), "the user's own page");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "web"), {}), 7);  // nothing added to the user's folder
    EXPECT_FALSE(fs::exists(dir_ / "save/VelmoResult"));                    // nor an empty result folder left
}

TEST_F(EbookBuild, AFailedCompileSaysSoAndKeepsThePages) {
    ChmcmdCompiler missing("velmo-no-such-compiler");
    const EbookReport report = build(kTypeText, {text("a.txt", "甲")}, missing);
    EXPECT_FALSE(report.built);
    EXPECT_TRUE(viewer_.shown.empty());
    ASSERT_EQ(frontend_.messages.size(), 1u);
    EXPECT_NE(frontend_.messages[0].find("电子书没有生成"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "save/VelmoResult/a.htm"));
    EXPECT_FALSE(fs::exists(report.book));
}

TEST_F(EbookBuild, NothingSelectedWritesTheTitleAndNoticePagesOnly) {
    EXPECT_FALSE(build(kTypeText, {}).built);
    EXPECT_TRUE(fs::exists(dir_ / "save/VelmoResult/tarnex_about.htm"));
    EXPECT_TRUE(fs::exists(folder_.path("cvcfg/ebooktitle.txt")));
    EXPECT_TRUE(frontend_.messages.empty());
}

TEST_F(EbookBuild, MakerCopiesListsAndCompiles) {
    const std::string a = dir_.write("one/page.mht", "MIME-Version: 1.0\r\n\r\n<title>A</title>");
    const std::string b = dir_.write("two/page.mht", "MIME-Version: 1.0\r\n\r\n<title>B</title>");
    const std::string c = dir_.write("two/other.htm", "<title>C</title>");
    std::vector<std::string> list;
    addDroppedPages(list, {a, b});
    addDroppedPages(list, {c, dir_ / "ONE/PAGE.mht", a});
    ASSERT_EQ(list, (std::vector<std::string>{a, b, c}));  // the same path in capitals is the same page
    EbookTools tools{compiler_, viewer_, desktop_, {}};
    const EbookReport report = generateEbook(folder_, settings_, list, true, frontend_, tools);
    ASSERT_TRUE(report.built) << (report.status.ok() ? "" : report.status.error().message);
    ChmReader book = ChmReader::open(report.book).value();
    const std::vector<std::string> contents = test::sitemapNames(book, "/tarnex.hhc");
    ASSERT_EQ(contents.size(), 4u);  // two .mht pages; the .htm page is copied but not listed
    EXPECT_TRUE(book.has("/page.mht"));
    EXPECT_FALSE(book.has("/other.htm"));
    const std::vector<std::string> index = test::sitemapNames(book, "/tarnex.hhk");
    EXPECT_EQ(index[2].rfind("page", 0), 0u);  // index entries carry base names
    EXPECT_FALSE(fs::exists(dir_ / "save/VelmoResult"));

    int draws = 0;
    dir_.write("r/x.htm", "");
    dir_.write("r/x10.htm", "");
    EXPECT_EQ(makerCopyName(dir_ / "r/", dir_ / "src/x.htm", [&] { return ++draws == 1 ? 10 : 11; }), dir_ / "r/x11.htm");
}

TEST_F(EbookBuild, SearchFindsPagesBreadthFirst) {
    dir_.write("s/b.mht", "");
    dir_.write("s/a.htm", "");
    dir_.write("s/sub/c.mht", "");
    EXPECT_EQ(searchPages(dir_ / "s", true), (std::vector<std::string>{dir_ / "s/b.mht", dir_ / "s/sub/c.mht"}));
    EXPECT_EQ(searchPages(dir_ / "s", false).size(), 3u);
}

}  // namespace
}  // namespace velmo
