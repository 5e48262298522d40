// Text runs: style-sheet and template mode, the run's messages, its error regimes and bad input.
#include <filesystem>

#include "conversion_fixture.h"
#include "engine/page_fragments.h"
#include "settings/decoration_settings.h"
#include "settings/settings_files.h"

namespace velmo {
namespace {

using test::ConversionTest;
using test::TempFolder;

class TextRun : public ConversionTest {
protected:
    TextRun() { request_.cssPath = source("look.css", "body{color:#333}"); }
};

TEST_F(TextRun, FivePagesInCssOrderWithNavigationAndAnIndex) {
    for (int i = 1; i <= 5; ++i)
        request_.files.push_back(source("c" + std::to_string(i) + ".txt", "\r\n  第" + std::to_string(i) + "章  \r\n正文<b>粗</b>\r\n"));
    const RunReport report = run();
    ASSERT_EQ(report.outcome, RunOutcome::Completed);

    const std::vector<std::string> expectedStatus = {
        "正在初始化，请稍侯......", "初始化成功，正在转换，请稍侯......",
        "正在转换 " + request_.files[0] + " ...", "正在转换 " + request_.files[4] + " ...",
        "正在转换 " + request_.files[1] + " ...", "正在转换 " + request_.files[2] + " ...",
        "正在转换 " + request_.files[3] + " ...", "祝贺你,转换完毕！请点击 <查看结果〉查看结果."};
    EXPECT_EQ(statusTexts(), expectedStatus);
    EXPECT_EQ(frontend_.statuses.back().tone, StatusTone::Done);
    EXPECT_EQ(desktop_.opened, std::vector<std::string>{result("0quibvelmo.htm")});
    EXPECT_EQ(TempFolder::readFile(result("style.css")), "body{color:#333}");

    const std::string third = page("c3.htm");
    EXPECT_EQ(third.rfind("<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=gb2312\"><TITLE>第3章</TITLE>\r\n", 0), 0u);
    EXPECT_NE(third.find("<STRONG>第3章</STRONG>"), std::string::npos);
    EXPECT_NE(third.find("<P><BR><BR>  第3章  <BR>正文<b>粗</b><BR></P>"), std::string::npos);  // markup passes through
    const std::string nav = "<a href=\"c2.htm\">上一项</A>&nbsp;&nbsp;&nbsp;<A href=0quibvelmo.htm>目录</A>"
                            "&nbsp;&nbsp;&nbsp;<A href=\"c4.htm\">下一项</A><BR><BR>";
    EXPECT_EQ(third.find(nav + "</P></TD></TR></TBODY></TABLE>"), third.find(nav));
    EXPECT_NE(third.find("CLASS=COPYRIGHT><BR><BR>" + nav + "</TD>"), std::string::npos);
    EXPECT_EQ(third.substr(third.size() - 2), "\r\n");

    const std::string index = page("0quibvelmo.htm");
    EXPECT_NE(index.find("<TITLE>索引目录</TITLE>"), std::string::npos);
    EXPECT_NE(index.find("<a href =\"c1.htm\">第1章</a> &nbsp;&nbsp;&nbsp;<a href =\"c2.htm\">第2章</a> "
                         "&nbsp;&nbsp;&nbsp;<a href =\"c3.htm\">第3章</a> &nbsp;&nbsp;&nbsp;<a href =\"c4.htm\">第4章</a> "
                         "&nbsp;&nbsp;&nbsp;<br><br><a href =\"c5.htm\">第5章</a>&nbsp;&nbsp;&nbsp;</P>"),
              std::string::npos)
        << index;
}

TEST_F(TextRun, DecorationsPlaceTheirCode) {
    ASSERT_TRUE(saveMetaSettings(folder_, "big5", "小说", "长篇").ok());
    ASSERT_TRUE(saveLinkKeywords(folder_, {"渡口"}, {"ferry.htm"}).ok());
    ASSERT_TRUE(createFolders(folder_.path("code/鼠标")).ok());
    ASSERT_TRUE(WriteTextFile(folder_.path("code/鼠标/星.js"), "<script>\r\nlet a=1;\r\n</script>").ok());
    request_.useEffects = true;
    request_.effectCategory = " 鼠标 ";
    request_.effectFile = "星.js";
    request_.effectPlace = "BODY";
    request_.topCode = "<i>top</i>";
    request_.bottomCode = "<i>bottom</i>";
    request_.authorLine = "作者甲";
    request_.files = {source("one.txt", "渡口\r\n在渡口等船\r\n")};
    ASSERT_EQ(run().outcome, RunOutcome::Completed);

    const std::string bytes = TempFolder::readFile(result("one.htm"));
    EXPECT_NE(bytes.find("charset=big5\"><TITLE>\xB4\xE7\xA4\x66</TITLE>"), std::string::npos);  // written in Big5
    EXPECT_NE(bytes.find("<META name=\"description\" content=\"&#38271;\xBD\x67\">"), std::string::npos);  // 长 is not in Big5
    EXPECT_NE(bytes.find("</HEAD><BODY><script>let a=1;</script><DIV ALIGN=CENTER>"), std::string::npos);
    EXPECT_NE(bytes.find("CLASS=USER><P align=center><i>top</i></TD>"), std::string::npos);
    EXPECT_NE(bytes.find("<i>bottom</i></TD></TR></TBODY></TABLE>"), std::string::npos);
    EXPECT_NE(bytes.find("CLASS=BOTTOM>\xA7\x40\xAA\xCC\xA5\xD2</TD></TR><TR>"), std::string::npos);
    EXPECT_NE(bytes.find("<a href=\"ferry.htm\">\xB4\xE7\xA4\x66</a>"), std::string::npos);   // keyword in the body
    EXPECT_EQ(bytes.find("<TITLE><a href"), std::string::npos);                                 // never in the title
    EXPECT_EQ(bytes.find("<P><BR><BR>"), std::string::npos);  // one file: no navigation line
    EXPECT_EQ(TempFolder::readFile(result("0quibvelmo.htm")).find("<script>"), std::string::npos);
}

TEST_F(TextRun, EffectBeforeHeadEndAndShortCharsetFallsBack) {
    ASSERT_TRUE(saveMetaSettings(folder_, "gb", "", "").ok());
    ASSERT_TRUE(createFolders(folder_.path("code/c")).ok());
    ASSERT_TRUE(WriteTextFile(folder_.path("code/c/s"), "<style></style>").ok());
    request_.useEffects = true;
    request_.effectCategory = "c";
    request_.effectFile = "s";
    request_.effectPlace = " HEAD ";
    request_.files = {source("p.txt", "x")};
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    const std::string p = page("p.htm");
    EXPECT_NE(p.find("rel=stylesheet><style></style></HEAD><BODY>"), std::string::npos) << p;
    EXPECT_NE(p.find("charset=gb2312"), std::string::npos);
}

TEST_F(TextRun, UnicodeSourcesAndCharactersOutsideTheCharset) {
    request_.files = {sourceBytes("u.txt", "标题 \xF0\x9F\x98\x80\r\nüber\r\n"), sourceBytes("bad.txt", "ok\xFF\x81\r\nend\r\n")};
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    const std::string bytes = TempFolder::readFile(result("u.htm"));
    EXPECT_NE(bytes.find("<TITLE>\xB1\xEA\xCC\xE2 &#128512;</TITLE>"), std::string::npos);
    EXPECT_NE(page("bad.htm").find("ok&#65533;&#65533;<BR>end<BR>"), std::string::npos);
    EXPECT_NE(page("0quibvelmo.htm").find("\">标题 &#128512;</a>"), std::string::npos);

    ASSERT_TRUE(saveMetaSettings(folder_, "utf-8", "", "").ok());
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_NE(TempFolder::readFile(result("u.htm")).find("<TITLE>标题 \xF0\x9F\x98\x80</TITLE>"), std::string::npos);
}

TEST_F(TextRun, TitlesFromBlankLeadingLinesAndTheSameBaseTwice) {
    request_.files = {source("a.txt", "\r\n   \r\n"), source("a.htm", "后来的\r\n"), source("b.txt", "b")};
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    // The later file gets a page of its own, and the user is told.
    EXPECT_NE(page("a.htm").find("<TITLE>a</TITLE>"), std::string::npos);
    EXPECT_NE(page("a (2).htm").find("<TITLE>后来的</TITLE>"), std::string::npos);
    EXPECT_NE(page("0quibvelmo.htm").find("<a href =\"a.htm\">a</a>&nbsp;&nbsp;&nbsp;<a href =\"a%20(2).htm\">后来的</a>"),
              std::string::npos);
    ASSERT_EQ(frontend_.messages.size(), 1u);
    EXPECT_NE(frontend_.messages[0].find(request_.files[1] + " -> a (2).htm"), std::string::npos);
    EXPECT_EQ(frontend_.icons[0], MessageIcon::Exclamation);

    request_.files = {source("blank.txt", "\r\n \r\n")};
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_NE(page("blank.htm").find("<TITLE>blank</TITLE>"), std::string::npos);
    EXPECT_NE(page("blank.htm").find("<P><BR><BR> <BR></P>"), std::string::npos);
}

// Text that expands when the page is written (references for what gb2312 cannot hold), names near the
// file system's limit and control characters in a title: every page is written whole.
TEST_F(TextRun, ExpandingTextLongNamesAndControlCharacters) {
    std::string emoji, nbsp = "Chapter 1\r\n";
    for (int i = 0; i < 20; ++i) emoji += "Great day \xF0\x9F\x8E\x89\xF0\x9F\x8E\x82 with friends \xF0\x9F\x98\x80\r\n";
    for (int i = 0; i < 8; ++i) nbsp += "Hello,\u00A0world. \r\n";
    std::string longName;
    for (int i = 0; i < 80; ++i) longName += "长";  // 240 bytes: with ".htm", four bytes below the limit
    request_.files = {sourceBytes("emoji.txt", emoji), sourceBytes("nbsp.txt", nbsp), source(longName + ".txt", "长\r\n"),
                      sourceBytes("esc.txt", "\x1B[31mTitle\x07 here\r\nbody\r\n")};
    const std::string leftover = dir_.write("save/VelmoResult/.leftover.htm", "old");
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_TRUE(frontend_.messages.empty());

    EXPECT_FALSE(FileExists(leftover));  // hidden files go with the rest when the folder is emptied
    const std::string emojiPage = TempFolder::readFile(result("emoji.htm"));
    EXPECT_EQ(emojiPage.find('\0'), std::string::npos);
    EXPECT_NE(emojiPage.find("Great day &#127881;&#127874; with friends &#128512;<BR>"), std::string::npos);
    const std::string nbspPage = TempFolder::readFile(result("nbsp.htm"));
    EXPECT_EQ(nbspPage.find('\0'), std::string::npos);
    EXPECT_NE(nbspPage.find("Hello,&#160;world. <BR></P>"), std::string::npos);
    EXPECT_TRUE(exists(longName + ".htm"));
    EXPECT_NE(page("esc.htm").find("<TITLE>[31mTitle here</TITLE>"), std::string::npos);
    EXPECT_NE(page("0quibvelmo.htm").find(">[31mTitle here</a>"), std::string::npos) << page("0quibvelmo.htm");
}

TEST_F(TextRun, NothingSelected) {
    EXPECT_EQ(run().outcome, RunOutcome::NothingSelected);
    EXPECT_EQ(frontend_.messages, std::vector<std::string>{"你没有选择要转换的文件!\r\n\r\n请在左侧文件列表中选择要处理的文件!"});
    EXPECT_EQ(frontend_.icons, std::vector<MessageIcon>{MessageIcon::Critical});
    EXPECT_TRUE(frontend_.statuses.empty());
    EXPECT_FALSE(exists("0quibvelmo.htm"));
}

TEST_F(TextRun, EbookMarkerIsRemovedInsteadOfOpening) {
    request_.files = {source("a.txt", "a")};
    ASSERT_TRUE(setEbookMarker(folder_).ok());
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_TRUE(desktop_.opened.empty());
    EXPECT_FALSE(ebookMarkerExists(folder_));
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_EQ(desktop_.opened.size(), 1u);
}

// A source that cannot be read, gone before the run or while it runs, gives no page: the run goes on
// (in template mode too), says how many pages are missing and why, and the index page offers only the
// pages written.
TEST_F(TextRun, UnreadableSourcesAreSkippedAndLeftOutOfTheIndex) {
    const std::string vanishing = source("vanishing.txt", "先有后无");
    request_.files = {dir_ / "src/missing.txt", source("ok.txt", "好"), dir_.path(), vanishing};
    frontend_.onResponsive = [&] { std::filesystem::remove(vanishing); };  // deleted once the run is under way
    for (const bool templateMode : {false, true}) {
        SCOPED_TRACE(templateMode ? "template mode" : "style-sheet mode");
        frontend_.clear();
        if (templateMode) request_.templatePath = scrambledTemplate("Text", "t", "a[QuibVelmo]b[QuibVelmo]c");
        const RunReport report = run();
        ASSERT_EQ(report.outcome, RunOutcome::Incomplete);
        EXPECT_EQ(report.pagesMissing, 3u);
        ASSERT_EQ(report.skipped.size(), 3u);
        EXPECT_NE(report.skipped[0].find("文件未找到: " + request_.files[0]), std::string::npos) << report.skipped[0];
        EXPECT_TRUE(exists("ok.htm"));
        for (const char* gone : {"missing.htm", "vanishing.htm"}) EXPECT_FALSE(exists(gone)) << gone;
        const std::string index = page("0quibvelmo.htm");
        EXPECT_NE(index.find("ok.htm"), std::string::npos);
        for (const char* gone : {"missing.htm", "vanishing.htm"})
            EXPECT_EQ(index.find(gone), std::string::npos) << gone;
        ASSERT_EQ(frontend_.messages.size(), 1u);
        EXPECT_EQ(frontend_.icons[0], MessageIcon::Exclamation);
        EXPECT_EQ(frontend_.messages[0].rfind("有 3 个网页没有生成", 0), 0u) << frontend_.messages[0];
        EXPECT_EQ(frontend_.statuses.back().text, "转换结束,但有 3 个网页没有生成！索引页只链接已生成的网页.");
    }
}

TEST_F(TextRun, CssModeGoesOnWithoutItsStyleSheetOrLinksPerRow) {
    request_.cssPath = dir_ / "missing.css";
    request_.files = {source("one.txt", "一"), source("two.txt", "二")};
    ASSERT_TRUE(removeFileIfExists(folder_.path(settings_files::kLinksPerRow)).ok());
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_FALSE(exists("style.css"));
    // Without the links-per-row file every link stands in one row.
    EXPECT_EQ(page("0quibvelmo.htm").find("<br><br>"), std::string::npos);
    EXPECT_TRUE(frontend_.messages.empty());
}

struct FailureCase {
    const char* what;
    std::function<void(test::ConversionTest&, ConversionRequest&, const ProgramFolder&)> arrange;
};

TEST_F(TextRun, FailuresStopWithTheFailureTextAndMessage) {
    const FailureCase cases[] = {
        {"meta file with one line",
         [](auto&, auto&, const ProgramFolder& f) { ASSERT_TRUE(writeFileAtomic(f.path(settings_files::kMeta), "gb2312\r\n").ok()); }},
        {"meta file missing", [](auto&, auto&, const ProgramFolder& f) { std::filesystem::remove(f.path(settings_files::kMeta)); }},
        {"effect snippet missing",
         [](auto&, ConversionRequest& r, auto&) {
             r.useEffects = true;
             r.effectCategory = "none";
             r.effectFile = "none";
         }},
        {"result folder cannot be written",
         [](auto&, ConversionRequest& r, auto&) { r.saveFolder = "/proc/velmo-cannot-write/"; }},
    };
    for (const FailureCase& c : cases) {
        test::TempFolder scratch;
        ProgramFolder folder = test::preparedProgramFolder(scratch);
        test::RecordingFrontend fe;
        test::RecordingDesktop desktop;
        ConversionRequest r = request_;
        r.files = {source("x.txt", "x")};
        c.arrange(*this, r, folder);
        EXPECT_EQ(Txt2Html(r, folder, fe, desktop).outcome, RunOutcome::Failed) << c.what;
        ASSERT_FALSE(fe.statuses.empty()) << c.what;
        EXPECT_EQ(fe.statuses.back().text,
                  "对不起,转换失败！ 如果您转换时使用的是模板，请进入“模板管理”查看当前使用的模板是否正常！")
            << c.what;
        EXPECT_EQ(fe.statuses.back().tone, StatusTone::Working) << c.what;
        ASSERT_EQ(fe.messages.size(), 1u) << c.what;
        EXPECT_EQ(fe.messages[0].rfind("对不起,出错了.错误原因为;\r\n\r\n", 0), 0u) << c.what;
        EXPECT_TRUE(fe.messages[0].ends_with("\r\n\r\n后续操作将会不正常！")) << c.what;
        EXPECT_TRUE(desktop.opened.empty()) << c.what;
    }
}

TEST_F(TextRun, TemplateModeBuildsFromTheSectionsAndCopiesTheCompanionFolder) {
    const std::string tpl = scrambledTemplate("Text", "书页A", "<LINK href=style.css></HEAD><BODY><H1>[QuibVelmo]</H1><DIV>[QuibVelmo]</DIV></BODY></HTML>");
    ASSERT_TRUE(createFolders(folder_.path("template/Text/书页/sub")).ok());
    ASSERT_TRUE(WriteTextFile(folder_.path("template/Text/书页/style.css"), "h1{}").ok());
    ASSERT_TRUE(writeFileAtomic(folder_.path("template/Text/书页/.hidden"), "x").ok());
    request_.cssPath.clear();
    request_.templatePath = tpl;
    request_.files = {source("b.txt", "乙"), source("a.txt", "甲")};
    ASSERT_EQ(run().outcome, RunOutcome::Completed);

    EXPECT_EQ(statusTexts()[2], "正在转换 " + request_.files[0] + " ...");  // list order in template mode
    const std::string a = page("a.htm");
    const std::string head = headLines(PageDecoration{"gb2312", "", "", "", "HEAD", "", "", ""}, "甲", StyleMode::Template);
    EXPECT_EQ(a, head + "<LINK href=style.css></HEAD><BODY><H1>甲</H1><DIV>甲<BR></DIV></BODY></HTML>\r\n\r\n");
    EXPECT_TRUE(exists("style.css"));
    EXPECT_FALSE(exists(".hidden"));
    EXPECT_FALSE(exists("sub"));
    EXPECT_NE(page("0quibvelmo.htm").find("<H1>索引目录</H1><DIV><a href =\"b.htm\">乙</a>"), std::string::npos);
}

// The keyword stands in the title and in the meta data, which stay as written; heading and body get
// links, in a template without <BODY> as well as in a style-sheet page.
TEST_F(TextRun, KeywordLinksReachTheBodyAndNeverTheHead) {
    ASSERT_TRUE(saveMetaSettings(folder_, "", "渡口", "渡口").ok());
    ASSERT_TRUE(saveLinkKeywords(folder_, {"渡口"}, {"ferry.htm"}).ok());
    request_.files = {source("one.txt", "渡口\r\n在渡口等船\r\n")};
    const std::string linked = "<a href=\"ferry.htm\">渡口</a>";
    const PageDecoration decoration{"gb2312", "渡口", "渡口", "", "", "", "", ""};

    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    const std::string css = page("one.htm");
    EXPECT_EQ(css.rfind(headLines(decoration, "渡口", StyleMode::Css) + "</HEAD><BODY>", 0), 0u) << css;
    EXPECT_NE(css.find("<STRONG>" + linked + "</STRONG>"), std::string::npos);
    EXPECT_NE(css.find("在" + linked + "等船"), std::string::npos);

    request_.cssPath.clear();
    request_.templatePath = scrambledTemplate("Text", "t", "<H1>[QuibVelmo]</H1><DIV>[QuibVelmo]</DIV>");
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_EQ(page("one.htm").rfind(headLines(decoration, "渡口", StyleMode::Template) + "<H1>" + linked + "</H1><DIV>" +
                                        linked + "<BR>在" + linked + "等船<BR></DIV>",
                                    0),
              0u)
        << page("one.htm");
}

TEST_F(TextRun, TemplateModeStopsAtTheFirstError) {
    const struct {
        const char* what;
        std::string templateText;
        bool removeLinksPerRow;
    } cases[] = {
        {"one section marker", "top[QuibVelmo]rest", false},
        {"links per row missing", "a[QuibVelmo]b[QuibVelmo]c", true},
    };
    for (const auto& c : cases) {
        frontend_.clear();
        request_.templatePath = scrambledTemplate("Text", "t", c.templateText);
        if (c.removeLinksPerRow) {
            ASSERT_TRUE(removeFileIfExists(folder_.path(settings_files::kLinksPerRow)).ok());
        }
        request_.files = {source("a.txt", "a")};
        EXPECT_EQ(run().outcome, RunOutcome::Failed) << c.what;
        EXPECT_EQ(frontend_.messages.size(), 1u) << c.what;
        EXPECT_FALSE(exists("0quibvelmo.htm")) << c.what;
    }
    request_.templatePath = dir_ / "no-such-template";
    EXPECT_EQ(run().outcome, RunOutcome::Failed);
}

TEST_F(TextRun, ASecondRunWhileOneIsInProgressIsRefused) {
    request_.files = {source("a.txt", "a"), source("b.txt", "b")};
    RunOutcome inner = RunOutcome::Completed;
    frontend_.onResponsive = [&] {
        frontend_.onResponsive = nullptr;  // the window processing its events starts a run again
        inner = Txt2Html(request_, folder_, frontend_, desktop_).outcome;
    };
    EXPECT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_EQ(inner, RunOutcome::Busy);
    EXPECT_EQ(run().outcome, RunOutcome::Completed);  // and the next one runs again
}

TEST_F(TextRun, BinaryAndLargeFilesNeverStopARun) {
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 131) % 256));
    std::string large;
    for (int i = 0; i < 200000; ++i) large += "第" + std::to_string(i) + "行 http://example.com/" + std::to_string(i % 50) + " 文字\r\n";
    request_.files = {sourceBytes("binary.txt", binary), source("large.txt", large)};
    request_.recognizeLinks = true;
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_TRUE(exists("binary.htm"));
    EXPECT_GT(std::filesystem::file_size(result("large.htm")), large.size());
}

}  // namespace
}  // namespace velmo
