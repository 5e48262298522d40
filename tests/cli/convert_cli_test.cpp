#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <set>

#include "engine/save_folder_claim.h"
#include "support/recording_frontend.h"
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

// The pages an index page links to, in its order.
std::vector<std::string> indexLinks(const std::string& index) {
    std::vector<std::string> links;
    const std::string open = "<a href =\"";
    for (std::size_t at = index.find(open); at != std::string::npos; at = index.find(open, at + 1)) {
        const std::size_t start = at + open.size();
        links.push_back(index.substr(start, index.find('"', start) - start));
    }
    return links;
}

// A run whose pages do not all fit says so, links only the pages that were written, and fails. The disk
// fills up for real: every file the run writes is limited in size, as a full disk limits it.
TEST_F(ConvertCli, PagesThatCannotBeWrittenAreCountedAndLeftOutOfTheIndex) {
    std::vector<std::string> args = {"convert", "--type", "text", "--save", dir_ / "out", "--quiet"};
    const std::string body(12000, 'x');
    std::set<std::string> small;
    for (int i = 1; i <= 100; ++i) {
        const std::string name = "c" + std::to_string(i);
        // 44 of the 100 pages are larger than the disk takes.
        const bool large = i % 4 == 0 || i % 7 == 0 || i % 9 == 0;
        args.push_back(
            dir_.write("in/" + name + ".txt", "第" + std::to_string(i) + "章\r\n" + (large ? body : "正文")));
        if (!large) small.insert(name + ".htm");
    }
    ASSERT_EQ(small.size(), 56u);
    ASSERT_EQ(cli({"settings"}).exitCode, 0);  // the program folder is filled before the disk is
    const test::ProgramRun run =
        test::runLimited(VELMO_CLI, args, {"VELMO_HOME=" + (dir_ / "home"), "HOME=" + dir_.path()}, {8192, {}});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("有 44 个网页没有生成"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("文件太大: " + (dir_ / "out/VelmoResult/c4.htm")), std::string::npos) << run.err;
    ASSERT_EQ(run.out, dir_ / "out/VelmoResult/0quibvelmo.htm\n");  // the index page of what there is

    const std::vector<std::string> links = indexLinks(dir_.read("out/VelmoResult/0quibvelmo.htm"));
    EXPECT_EQ(std::set<std::string>(links.begin(), links.end()), small);
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "out/VelmoResult"))
        written.insert(entry.path().filename().string());
    written.erase("0quibvelmo.htm");
    written.erase("style.css");
    EXPECT_EQ(written, small);  // no page cut short, and no temporary file left behind
}

// A run into a save folder another run holds is refused before it empties anything, whether it converts
// itself or hands the files to a helper.
TEST_F(ConvertCli, ASecondRunIntoTheSameSaveFolderIsRefused) {
    const std::string a = dir_.write("in/a.txt", "a");
    ASSERT_EQ(cli({"convert", "--type", "text", "--save", dir_ / "out", "--quiet", a}).exitCode, 0);
    test::RecordingFrontend holder;
    const std::optional<SaveFolderClaim> running =
        claimSaveFolder(dir_ / "out/", holder);  // as another process holds it
    ASSERT_TRUE(running.has_value());
    for (const char* type : {"text", "web"}) {
        const test::ProgramRun run = cli({"convert", "--type", type, "--save", dir_ / "out", "--quiet", a});
        EXPECT_EQ(run.exitCode, 1) << type;
        EXPECT_NE(run.err.find(kRunInProgressMessage), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::exists(dir_ / "out/VelmoResult/a.htm")) << type;
        EXPECT_TRUE(std::filesystem::exists(dir_ / "out/VelmoResult/0quibvelmo.htm")) << type;
    }
}

// Two runs started together into one folder: one is refused, or they follow each other; either way the
// index page there links only pages that are there, whole.
TEST_F(ConvertCli, TwoRunsAtOnceLoseNothing) {
    std::vector<std::string> first = {"convert", "--type", "text", "--save", dir_ / "out", "--quiet"};
    std::vector<std::string> second = first;
    for (int i = 1; i <= 1000; ++i) {
        const std::string source =
            dir_.write("in/c" + std::to_string(i) + ".txt", "第" + std::to_string(i) + "章\r\n正文");
        (i % 3 == 0 ? second : first).push_back(source);
    }
    std::vector<std::future<test::ProgramRun>> runs;
    for (const auto* args : {&first, &second})
        runs.push_back(std::async(std::launch::async, [&, args] { return cli(*args); }));
    int refused = 0;
    for (auto& r : runs) {
        const test::ProgramRun run = r.get();
        if (run.exitCode == 0) continue;
        EXPECT_NE(run.err.find(kRunInProgressMessage), std::string::npos) << run.err;
        ++refused;
    }
    EXPECT_LE(refused, 1);
    const std::vector<std::string> links = indexLinks(dir_.read("out/VelmoResult/0quibvelmo.htm"));
    EXPECT_TRUE(links.size() == first.size() - 6 || links.size() == second.size() - 6) << links.size();
    for (const std::string& link : links) {
        const std::string page = dir_.read("out/VelmoResult/" + link);
        EXPECT_TRUE(page.ends_with("</HTML>\r\n")) << link;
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
