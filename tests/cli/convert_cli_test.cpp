#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;

class ConvertCli : public ::testing::Test {
protected:
    test::ProgramRun cli(const std::vector<std::string>& args, const std::string& input = {}) {
        return test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + (dir_ / "home"), "HOME=" + dir_.path()}, input);
    }
    TempFolder dir_;
};

TEST_F(ConvertCli, ConvertsAndPrintsTheIndexPage) {
    const std::string a = dir_.write("in/一.txt", utf8ToCp936("第一章\r\n内容 www.example.com/x 完\r\n"));
    const std::string b = dir_.write("in/二.txt", "second\r\n");
    dir_.write("look.css", "body{}");
    const test::ProgramRun run = cli({"convert", "--type", "text", "--css", dir_ / "look.css", "--save", dir_ / "out",
                                      "--recognize-links", "--quiet", a, b});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, dir_ / "out/VelmoResult/0quibvelmo.htm\n");
    const std::string page = cp936ToUtf8(dir_.read("out/VelmoResult/一.htm"));
    EXPECT_NE(page.find("<a href=\"www.example.com/x\">www.example.com/x</a>"), std::string::npos);
    EXPECT_EQ(dir_.read("out/VelmoResult/style.css"), "body{}");

    // A later run starts from an emptied result folder.
    dir_.write("out/VelmoResult/stale.htm", "old");
    ASSERT_EQ(cli({"convert", "--type", "text", "--save", dir_ / "out", "--quiet", b}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out/VelmoResult/stale.htm"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out/VelmoResult/一.htm"));
}

TEST_F(ConvertCli, FailuresExitNonZeroWithTheMessage) {
    const std::string a = dir_.write("a.txt", "a");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"convert", "--type", "text", "--save", dir_ / "out"}, 1, "你没有选择要转换的文件!"},
        {{"convert", "--type", "text", "--template", "没有的模板", "--save", dir_ / "out", a}, 1, "对不起,出错了.错误原因为;"},
        {{"convert", "--type", "poem", a}, 2, "--type"},
        {{"convert", "--type", "text", "--css", "x.css", "--template", "t", a}, 2, "--css"},
        {{"convert", "--type", "text", "--bogus", a}, 2, "--bogus"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(ConvertCli, EncodeKeepsTheSourceAndAsksBeforeReplacing) {
    dir_.write("plain.txt", "模板内容");
    ASSERT_EQ(cli({"encode", "--key", "k", dir_ / "plain.txt", dir_ / "enc"}).exitCode, 0);
    EXPECT_NE(dir_.read("enc"), dir_.read("plain.txt"));
    EXPECT_NE(cli({"encode", "--key", "k", dir_ / "enc", dir_ / "plain.txt"}).exitCode, 0);  // no terminal: kept
    EXPECT_EQ(dir_.read("plain.txt"), "模板内容");
    ASSERT_EQ(cli({"encode", "--key", "k", "--yes", dir_ / "enc", dir_ / "back.txt"}).exitCode, 0);
    EXPECT_EQ(dir_.read("back.txt"), "模板内容");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "enc"));
    EXPECT_NE(cli({"encode", "--key", "钥匙", dir_ / "enc", dir_ / "x"}).exitCode, 0);
}

}  // namespace
}  // namespace velmo
