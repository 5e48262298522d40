#include "text/text_files.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::fixturePath;
using test::TempFolder;

TEST(TextFiles, GbkAndUtf8SourcesReadToTheSameText) {
    const std::string gbk = ReadAllLines(fixturePath("text/chapter_gbk.txt"), TextEncoding::DetectUtf8);
    EXPECT_EQ(gbk.substr(0, 18), "第一章 春眠\r\n");
    EXPECT_EQ(ReadAllLines(fixturePath("text/chapter_utf8.txt"), TextEncoding::DetectUtf8), gbk);
    EXPECT_EQ(ReadAllLines(fixturePath("text/chapter_utf8_bom.txt"), TextEncoding::DetectUtf8), gbk);
    EXPECT_EQ(GetTextTitle(fixturePath("text/chapter_utf8_bom.txt")), "第一章 春眠");
}

TEST(TextFiles, InvalidBytesKeepTheRestOfTheFile) {
    TempFolder dir;
    const std::string path = dir.write("bad.txt", "\xD6\xD0\xFF\x81\r\nline two \xCE\xC4\r\n");
    EXPECT_EQ(ReadAllLines(path, TextEncoding::DetectUtf8), "中\xEF\xBF\xBD\xEF\xBF\xBD\r\nline two 文\r\n");
}

TEST(TextFiles, WholeFileReaders) {
    TempFolder dir;
    const std::string path = dir.write("two.txt", "one\r\ntwo\rthree\n");
    EXPECT_EQ(ReadAllLines(path), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(ReadAllJoined(path), "onetwothree");
    EXPECT_EQ(ReadAsBreakLines(path), "one<BR>two<BR>three<BR>");
    EXPECT_EQ(ReadAllLines(dir / "missing.txt"), "");
    EXPECT_EQ(ReadAllLines(dir.path()), "");  // a folder reads as nothing
}

TEST(TextFiles, ReadingAndWritingBackAddsOneLine) {
    TempFolder dir;
    const std::string path = dir.write("grow.txt", "a\r\nb\r\n");
    ASSERT_TRUE(WriteTextFile(path, ReadAllLines(path)).ok());
    EXPECT_EQ(dir.read("grow.txt"), "a\r\nb\r\n\r\n");
}

TEST(TextFiles, WriteTextFileStoresCodePage936WithCrLf) {
    TempFolder dir;
    ASSERT_TRUE(WriteTextFile(dir / "out.txt", "中文").ok());
    EXPECT_EQ(dir.read("out.txt"), "\xD6\xD0\xCE\xC4\r\n");
    EXPECT_FALSE(WriteTextFile(dir / "no/such/folder/out.txt", "x").ok());
}

TEST(TextFiles, TextTitles) {
    TempFolder dir;
    const struct {
        const char* name;
        std::string content;
        std::string title;
    } cases[] = {
        {"blank-first.txt", "   \r\n  word  \r\nrest\r\n", "word"},
        {"tab-kept.txt", "\tindented \r\n", "\tindented"},
        {"only-blank.txt", "  \r\n\r\n", "only-blank"},
        {"empty.txt", "", "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetTextTitle(dir.write(c.name, c.content)), c.title) << c.name;
    EXPECT_EQ(GetTextTitle(dir / "missing.txt"), "");
}

TEST(TextFiles, PageTitles) {
    TempFolder dir;
    const struct {
        const char* name;
        std::string content;
        std::string title;
    } cases[] = {
        {"report.htm", "<html><head><TITLE>Report</TITLE></head>", "Report"},
        {"split.htm", "<title>Ab\r\ncd</title>", "Abcd"},
        {"blank-lines.htm", "\r\n  \r\n<title>\r\n\r\nX</title>", "X"},
        {"sixth-line.htm", "1\r\n2\r\n3\r\n4\r\n5\r\n<title>Late</title>", "sixth-line"},
        {"none.htm", "<html><body>text</body></html>", "none"},
        {"blank-title.htm", "<title>  </title>", "blank-title"},
        {"gbk.htm", utf8ToCp936("<TITLE>第一章</TITLE>"), "第一章"},
        {"utf8.htm", "<meta charset=utf-8><title>第二章</title>", "第二章"},
        {"short.htm", "<title>", "short"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetPageTitle(dir.write(c.name, c.content)), c.title) << c.name;
    EXPECT_EQ(GetPageTitle(dir / "missing.htm"), "missing");
}

TEST(TextFiles, PageTitleOfALongUtf8PageIsNotCutInsideACharacter) {
    // Only the head of a page is read; the read must stop at a line end, not inside a character,
    // or the head would not be valid UTF-8 and the title would be decoded as code page 936.
    TempFolder dir;
    std::string head = "<title>标题</title>\r\na\r\nb\r\nc\r\n";
    while ((8192 - head.size() - 3) % 3 == 0) head.insert(0, " ");
    head += "d\r\n";
    std::string page = head;
    for (int i = 0; i < 5000; ++i) page += "中";
    EXPECT_EQ(GetPageTitle(dir.write("long.htm", page)), "标题");
}

}  // namespace
}  // namespace velmo
