// Saved web pages to text through the web-page helpers; document lists through the merger and LibreOffice.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/cli_sandbox.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

class Helpers : public ::testing::Test, protected test::CliSandbox {};

TEST_F(Helpers, SavedPagesBecomeTextByEitherMethod) {
    const std::string mht = fixture("web/page.mht");
    const std::string gbk = fixture("web/gbk-page.htm");
    for (const char* method : {"1", "2"}) {
        const test::ProgramRun run = cli({"convert", "--type", "web", "--method", method, "--save", dir / "out", mht, gbk});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, (dir / "out/VelmoResult/page.txt\n") + (dir / "out/VelmoResult/gbk-page.txt\n"));
        EXPECT_EQ(cp936ToUtf8(TempFolder::readFile(dir / "out/VelmoResult/gbk-page.txt")),
                  "灯会\r\n\r\n元宵节的灯会从街头一直排到桥边。\r\n孩子们提着兔子灯—跑来跑去。\r\n猜灯谜的人围成一圈。\r\n")
            << method;
        const std::string page = cp936ToUtf8(TempFolder::readFile(dir / "out/VelmoResult/page.txt"));
        EXPECT_TRUE(page.starts_with("书铺里的午后\r\n\r\n书铺里的午后\r\n\r\n老板")) << method << page;
    }
}

// page.mht and page.htm would both give page.txt: the second gets a name of its own.
TEST_F(Helpers, TwoPagesOfOneBaseNameKeepTwoTexts) {
    const std::string mht = fixture("web/page.mht");
    const std::string htm = dir.write("in/page.htm", "<title>second</title><p>the other page</p>");
    const test::ProgramRun run = cli({"convert", "--type", "web", "--save", dir / "out", mht, htm});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, (dir / "out/VelmoResult/page.txt\n") + (dir / "out/VelmoResult/page (2).txt\n"));
    EXPECT_EQ(TempFolder::readFile(dir / "out/VelmoResult/page (2).txt"), "second\r\n\r\nthe other page\r\n");
}

TEST_F(Helpers, TheMergerJoinsInOrderAndConvertsWithoutReplacingFiles) {
    const std::string word = fixture("office/sample.docx");
    const std::string text = dir.write("in/注记.txt", utf8ToCp936("第一行文字\r\n第二行\r\n"));
    const test::ProgramRun merged = cli({"merge-docs", "--merge", dir / "out/合订.txt", word, text});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, dir / "out/合订.txt\n");
    const std::string joined = cp936ToUtf8(TempFolder::readFile(dir / "out/合订.txt"));
    const std::size_t first = joined.find("河面上起了一层薄雾");
    ASSERT_NE(first, std::string::npos) << joined;
    EXPECT_NE(joined.find("第一行文字\r\n第二行", first), std::string::npos) << joined;

    dir.write("out/sample.rtf", "the user's own file");
    const test::ProgramRun converted =
        cli({"merge-docs", "--convert", "rtf", "--save", dir / "out", word, fixture("office/corrupt.docx")});
    EXPECT_EQ(converted.exitCode, 1);
    EXPECT_EQ(converted.out, dir / "out/sample(2).rtf\n");
    EXPECT_EQ(TempFolder::readFile(dir / "out/sample(2).rtf").substr(0, 5), "{\\rtf");
    EXPECT_EQ(TempFolder::readFile(dir / "out/sample.rtf"), "the user's own file");
    EXPECT_NE(converted.err.find("corrupt.docx: "), std::string::npos) << converted.err;
    EXPECT_FALSE(fs::exists(dir / "out/corrupt.rtf"));
}

}  // namespace
}  // namespace velmo
