#include "toolbox/page_tools.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::RecordingFrontend;
using test::TempFolder;
namespace fs = std::filesystem;

const std::string kBom = "\xEF\xBB\xBF";

TEST(PageSqueeze, TrimsSpacesOfEveryLineAndJoinsThem) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"  <html>\r\n    <body> text  \r\n</body>", "<html><body> text</body>\r\n"},
        {"a\r\n      \r\nb\r\n", "ab\r\n"},                // a line of spaces vanishes
        {"\t<pre>\n  one\r  two\n", "\t<pre>onetwo\r\n"},  // tabs stay; LF and CR end lines too
        {"", "\r\n"},
        {kBom + "  <p>\r\n", kBom + "<p>\r\n"},                                  // spaces after a byte-order mark
        {utf8ToCp936("  中文  \r\n  网页 "), utf8ToCp936("中文网页") + "\r\n"},  // stays code page 936
    };
    for (const Case& c : cases) EXPECT_EQ(squeezePageBytes(c.in), c.out) << c.in;
}

TEST(PageReplace, ReplacesIgnoringCaseAcrossLinesInTheFilesEncoding) {
    struct Case {
        std::string in, search, replacement, out;
    };
    const Case cases[] = {
        // An ASCII page is code page 936 unless it declares UTF-8, and what is put into it follows.
        {"Hello WORLD\r\nworld", "World", "地球", utf8ToCp936("Hello 地球\r\n地球\r\n\r\n")},
        {"<meta charset=gb2312>WORLD", "world", "地球", utf8ToCp936("<meta charset=gb2312>地球\r\n\r\n")},
        {"<meta charset=\"utf-8\">WORLD", "world", "地球", "<meta charset=\"utf-8\">地球\r\n\r\n"},
        {"\xC4\xBF\xC2\xBC old", "OLD", "新", utf8ToCp936("目录 新\r\n\r\n")},  // GBK that is valid UTF-8 too
        {"line one\r\nline two\n", "ONE\nline", "1+", "line 1+ two\r\n\r\n"},  // a typed line break matches
        {"abc\r\n", "", "x", "abc\r\n\r\n"},                                   // empty search changes nothing
        {kBom + "aaa", "a", "bb", kBom + "bbbbbb\r\n\r\n"},
        {utf8ToCp936("旧文本 OLD\r\n"), "old", "新", utf8ToCp936("旧文本 新\r\n\r\n")},
        {utf8ToCp936("Москва МОСКВА\r\n"), "москва", "город", utf8ToCp936("город город\r\n\r\n")},
        {"ΑΛΦΑ αλφα ＡＬＦＡ", "Αλφα", "a", "a a ＡＬＦＡ\r\n\r\n"},  // full-width is not Greek
        {"ＡＬＦＡ alfa", "ａｌｆａ", "a", "a alfa\r\n\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(replaceInPageBytes(c.in, c.search, c.replacement), c.out) << c.in;
}

// What neither encoding can read (stray bytes, a Latin-1 page) is no business of the replacer's: every
// byte around what it replaces stays as it was.
TEST(PageReplace, KeepsEveryByteItDoesNotReplace) {
    const std::string ff(40, '\xFF');
    const struct {
        std::string in, search, replacement, out;
    } cases[] = {
        {"<html>" + ff + "</html>", "HTML", "page", "<page>" + ff + "</page>\r\n\r\n"},
        {"caf\xE9 cr\xE8me old\r\n", "old", "new", "caf\xE9 cr\xE8me new\r\n\r\n"},
        {"\xEF\xBB\xBF\xFEold \xE4\xB8\xAD", "old", "新", "\xEF\xBB\xBF\xFE\xE6\x96\xB0 \xE4\xB8\xAD\r\n\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(replaceInPageBytes(c.in, c.search, c.replacement), c.out) << c.in;
}

TEST(PageBatch, BackupAndKeepSourceInEveryFolderArrangement) {
    struct Case {
        bool sameFolder, keepSource, backup;
        bool sourceStaysUnprocessed, backupMade;
    };
    const Case cases[] = {
        {false, false, true, false, true},  // the window's initial state: only the .BAK stays
        {false, true, false, true, false},
        {true, false, true, false, true},  // in place: processed file kept, .BAK of the original
        {true, false, false, false, false},
        {true, true, true, false, true},
    };
    const std::string original = "  <p> x </p>  \r\n";
    const std::string squeezed = "<p> x </p>\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "same " << c.sameFolder << " keep " << c.keepSource << " backup "
                                        << c.backup);
        TempFolder dir;
        const std::string source = dir.write("src/page.htm", original);
        const std::string save = c.sameFolder ? dir / "src" : dir / "out";
        fs::create_directories(save);
        RecordingFrontend fe;
        const BatchReport report = runSqueezeBatch({{source}, save, c.keepSource, c.backup}, fe);
        EXPECT_TRUE(report.allWritten());
        EXPECT_EQ(TempFolder::readFile(save + "/page.htm"), squeezed);
        if (!c.sameFolder) {
            EXPECT_EQ(fs::exists(source), c.keepSource);
        }
        if (c.sourceStaysUnprocessed) {
            EXPECT_EQ(TempFolder::readFile(source), original);
        }
        EXPECT_EQ(fs::exists(source + ".BAK"), c.backupMade);
        if (c.backupMade) {
            EXPECT_EQ(TempFolder::readFile(source + ".BAK"), original);
        }
        EXPECT_EQ(fe.messages, std::vector<std::string>{"祝贺你，处理完毕！"});
    }
}

TEST(PageBatch, FailingFilesAreReportedAndNeverLoseTheSource) {
    TempFolder dir;
    const std::string gone = dir / "src/deleted-earlier.htm";
    const std::string page = dir.write("src/page.htm", "x");
    fs::create_directories(dir / "out");
    RecordingFrontend fe;
    // The missing file is skipped with a message and the run goes on to the next one.
    BatchReport report = runReplaceBatch({{gone, page}, dir / "out", false, false}, "x", "y", fe);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].path, gone);
    EXPECT_EQ(fe.messages.at(0).rfind("对不起,处理失败！原因为:文件未找到", 0), 0u) << fe.messages.at(0);
    EXPECT_EQ(fe.icons.at(0), MessageIcon::Critical);
    EXPECT_EQ(dir.read("out/page.htm"), "y\r\n\r\n");
    EXPECT_EQ(fe.messages.back(), "处理结束,但有 1 个文件未能处理:\r\n\r\n" + gone);  // never the success text

    // An output that cannot be written leaves the source in place although it was to be deleted.
    const std::string kept = dir.write("src/kept.htm", "keep me");
    dir.write("not-a-folder", "");
    fe.clear();
    report = runSqueezeBatch({{kept}, dir / "not-a-folder", false, false}, fe);
    EXPECT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(dir.read("src/kept.htm"), "keep me");
}

TEST(PageBatch, ChecksBeforeAnyFile) {
    TempFolder dir;
    RecordingFrontend fe;
    EXPECT_TRUE(runSqueezeBatch({{}, dir.path(), false, true}, fe).outputs.empty());
    EXPECT_TRUE(fe.messages.empty());  // no selection: nothing happens

    const BatchReport report = runSqueezeBatch({{dir.write("a.htm", "a")}, "", false, true}, fe);
    EXPECT_TRUE(report.refused);
    EXPECT_EQ(fe.messages, std::vector<std::string>{"请选择保存位置！"});
    EXPECT_EQ(dir.read("a.htm"), "a");
}

}  // namespace
}  // namespace velmo
