#include <gtest/gtest.h>

#include <filesystem>

#include "platform/chm_reader.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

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

TEST_F(EbookCli, MakeEbookFromPages) {
    const std::string page = dir_.write("pages/p.htm", "<title>P</title>");
    const test::ProgramRun run = cli({"make-ebook", "--all-pages", "--save", dir_ / "out", "--quiet", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ChmReader::open(dir_ / "out/VelmoResult.chm")->has("/p.htm"));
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
