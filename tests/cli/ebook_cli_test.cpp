#include <gtest/gtest.h>

#include <filesystem>

#include "platform/chm_reader.h"
#include "support/chm_writer.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;

class EbookCli : public ::testing::Test {
protected:
    test::ProgramRun cli(const std::vector<std::string>& args) {
        return test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + (dir_ / "home"), "HOME=" + dir_.path()});
    }
    TempFolder dir_;
};

TEST_F(EbookCli, BuildThenDecompile) {
    const std::string a = dir_.write("in/a.txt", "Alpha\r\n");
    const std::string b = dir_.write("in/b.txt", "Beta\r\n");
    const test::ProgramRun build =
        cli({"ebook", "--type", "text", "--title", "Book", "--style", "墨韵", "--save", dir_ / "out", "--quiet", a, b});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    EXPECT_EQ(build.out, dir_ / "out/VelmoResult.chm\n");
    EXPECT_TRUE(ChmReader::open(dir_ / "out/VelmoResult.chm")->has("/b.htm"));

    const test::ProgramRun decompile = cli({"decompile", dir_ / "out/VelmoResult.chm"});
    ASSERT_EQ(decompile.exitCode, 0) << decompile.err;
    EXPECT_EQ(decompile.out, dir_ / "out/VelmoResult\n");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out/VelmoResult/a.htm"));
}

TEST_F(EbookCli, DecompileABookNotNamedChmIntoAFolderThatHoldsSomething) {
    test::ChmBookPlan plan;
    plan.entries = {{"/index.htm", "<p>i</p>"}};
    const std::string book = dir_.write("in/book", test::writeChmBook(plan).bytes);
    const test::ProgramRun first = cli({"decompile", book});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, dir_ / "in/book_files\n");
    EXPECT_EQ(dir_.read("in/book_files/index.htm"), "<p>i</p>");

    dir_.write("in/book_files/index.htm", "mine");
    EXPECT_EQ(cli({"decompile", book}).exitCode, 1);  // no terminal to ask on: taken as no
    EXPECT_EQ(dir_.read("in/book_files/index.htm"), "mine");
    const test::ProgramRun allowed = cli({"decompile", "--yes", book});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    EXPECT_EQ(dir_.read("in/book_files/index.htm"), "<p>i</p>");
}

TEST_F(EbookCli, DecompileNamesTheDamagedPages) {
    test::ChmBookPlan plan;
    plan.entries = {{"/a.htm", std::string(test::ChmBook::kFrame, 'a')},
                    {"/b.htm", std::string(test::ChmBook::kFrame, 'b')}};
    std::string bytes = test::writeChmBook(plan).bytes;
    bytes.resize(bytes.size() - 1000);
    const test::ProgramRun run = cli({"decompile", dir_.write("cut.chm", bytes)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("内容已损坏, 未写出: /b.htm"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "cut/a.htm"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "cut/b.htm"));
}

// Viewers read a book's pages as code page 936 whatever they declare: a UTF-8 page goes in converted,
// and the user's own page stays UTF-8.
TEST_F(EbookCli, AUtf8PageGoesIntoTheBookInCodePage936) {
    const std::string original = "<html><head><meta charset=\"utf-8\"><title>宋词</title></head><body>10.\u00A0DHAT</body></html>";
    const std::string page = dir_.write("pages/宋词.htm", original);
    const test::ProgramRun run = cli({"ebook", "--type", "web", "--save", dir_ / "out", "--quiet", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Result<std::string> inBook = ChmReader::open(dir_ / "out/VelmoResult.chm")->read("/宋词.htm");
    ASSERT_TRUE(inBook.ok());
    EXPECT_NE(inBook->find(utf8ToCp936("charset=\"gb2312\"><title>宋词</title>")), std::string::npos) << *inBook;
    EXPECT_NE(inBook->find("10.&#160;DHAT"), std::string::npos) << *inBook;
    EXPECT_EQ(dir_.read("pages/宋词.htm"), original);
}

TEST_F(EbookCli, MakeEbookFromPages) {
    const std::string page = dir_.write("pages/p.htm", "<title>P</title>");
    const test::ProgramRun run =
        cli({"make-ebook", "--all-pages", "--title", "网页合集", "--save", dir_ / "out", "--quiet", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Result<ChmReader> book = ChmReader::open(dir_ / "out/VelmoResult.chm");
    EXPECT_TRUE(book->has("/p.htm"));
    // The viewer's caption comes from the book's system file.
    EXPECT_NE(book->read("/#SYSTEM").valueOr("").find(utf8ToCp936("网页合集")), std::string::npos);
}

// A disk that fills up during a build is named as the cause, not the compiler's complaint about a file
// the build could not write: whether the pages do not fit or the project files do not. Every file the
// build writes is limited in size, as a full disk limits it.
TEST_F(EbookCli, AFullDiskIsToldAsTheCause) {
    ASSERT_EQ(cli({"settings"}).exitCode, 0);  // the program folder is filled before the disk is
    const struct {
        const char* what;
        std::string largeBody;
        std::string firstFailure;
    } cases[] = {
        {"pages", std::string(12000, 'x'),
         "文件太大: " + (dir_ / "out/VelmoResult/c100.htm")},  // written first after c1
        {"project files", "", "文件太大: " + (dir_ / "out/VelmoResult/tarnex.hh")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"ebook", "--type", "text", "--save", dir_ / "out", "--quiet"};
        for (int i = 1; i <= 100; ++i)
            args.push_back(dir_.write("in/c" + std::to_string(i) + ".txt",
                                      "第" + std::to_string(i) + "章\r\n" + (i % 4 == 0 ? c.largeBody : "正文")));
        const test::ProgramRun run =
            test::runLimited(VELMO_CLI, args, {"VELMO_HOME=" + (dir_ / "home"), "HOME=" + dir_.path()}, {8192, {}});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("电子书没有生成:\r\n\r\n" + c.firstFailure), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("文件未找到"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out/VelmoResult.chm"));
    }
}

TEST_F(EbookCli, BadRequests) {
    const std::string a = dir_.write("a.txt", "a");
    const std::vector<std::vector<std::string>> usage = {
        {"ebook", "--type", "word2", a}, {"ebook", "--type", "text"}, {"ebook", "--type", "text", "--style", "无此风格", a},
        {"make-ebook"}, {"decompile"}};
    for (const auto& args : usage) EXPECT_EQ(cli(args).exitCode, 2) << args[0];
    EXPECT_EQ(cli({"decompile", a}).exitCode, 1);
}

}  // namespace
}  // namespace velmo
