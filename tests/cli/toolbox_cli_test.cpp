#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

class ToolboxCli : public ::testing::Test {
protected:
    test::ProgramRun cli(const std::vector<std::string>& args, const std::string& input = {}) {
        return test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + (dir / "home")}, input);
    }
    TempFolder dir;
};

TEST_F(ToolboxCli, PageToolsKeepTheSourceAndMakeNoBackupUnlessAsked) {
    const std::string page = dir.write("src/p.htm", "  <p>\r\n  Old  \r\n");
    test::ProgramRun run = cli({"squeeze", "--save", dir / "out", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, (dir / "out/p.htm") + "\n");
    EXPECT_EQ(dir.read("out/p.htm"), "<p>Old\r\n");
    EXPECT_TRUE(fs::exists(page));
    EXPECT_FALSE(fs::exists(page + ".BAK"));

    run =
        cli({"replace", "--save", dir / "out", "--find", "OLD", "--with", "new", "--backup", "--delete-source", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.read("out/p.htm"), "  <p>\r\n  new  \r\n\r\n");
    EXPECT_FALSE(fs::exists(page));
    EXPECT_TRUE(fs::exists(page + ".BAK"));

    run = cli({"replace", "--save", dir / "out", dir / "src/missing.htm"});
    EXPECT_EQ(run.exitCode, 2);  // no --find
    run = cli({"replace", "--save", dir / "out", "--find", "x", dir / "src/missing.htm"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("error: 对不起,处理失败！原因为:"), std::string::npos) << run.err;
}

TEST_F(ToolboxCli, SplitAndJoin) {
    std::string data(5000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    const std::string source = dir.write("a.bin", data);
    test::ProgramRun run = cli({"split", "--size", "2", "--save", dir / "pieces", source});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> pieces;
    for (int n = 1; n <= 3; ++n) pieces.push_back(dir / ("pieces/a.bin/a.bin.0000" + std::to_string(n) + ".whb"));
    run = cli({"join", "--save", dir / "joined", pieces[2], pieces[0], pieces[1]});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, (dir / "joined/a.bin") + "\n");
    EXPECT_EQ(dir.read("joined/a.bin"), data);

    run = cli({"join", "--save", dir / "joined2", pieces[0], pieces[2]});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("分割碎片不完整"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "joined2/a.bin"));
    EXPECT_EQ(cli({"split", "--save", dir / "pieces", source}).exitCode, 2);  // no --size
}

TEST_F(ToolboxCli, EncryptAndDecryptWithThePasswordOnStandardInput) {
    const std::string source = dir.write("doc.txt", "机密 text");
    test::ProgramRun run = cli({"encrypt", "--save", dir / "enc", "--password-stdin", source}, "口令 pw\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = cli({"decrypt", "--save", dir / "dec", "--password-stdin", dir / "enc/doc.txt.qrz"}, "wrong\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("密码错误"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "dec/doc.txt"));
    run = cli({"decrypt", "--save", dir / "dec", "--password-stdin", dir / "enc/doc.txt.qrz"}, "口令 pw\r\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.read("dec/doc.txt"), "机密 text");

    // An existing output is kept unless --yes answers the question.
    run = cli({"encrypt", "--save", dir / "enc", "--password-stdin", "--legacy", source}, "pw\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("如下文件已存在！你要替换吗?"), std::string::npos) << run.err;
    run = cli({"encrypt", "--save", dir / "enc", "--password-stdin", "--legacy", "--yes", source}, "pw\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = cli({"decrypt", "--save", dir / "legacy", "--password-stdin", dir / "enc/doc.txt.qrz"}, "pw\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.read("legacy/doc.txt"), "机密 text");

    EXPECT_EQ(cli({"decrypt", "--legacy", "--save", dir / "x", "--password-stdin", source}, "pw\n").exitCode, 2);
    EXPECT_EQ(cli({"encrypt", "--save", dir / "x", "--password-stdin", source}, "").exitCode, 2);
    // Without a terminal there is nobody to ask; the password is never an argument.
    EXPECT_EQ(cli({"encrypt", "--save", dir / "x", source}).exitCode, 2);
}

TEST_F(ToolboxCli, SimplifiedTraditionalAndColours) {
    const std::string text = dir.write("t.txt", utf8ToCp936("简体中文"));
    test::ProgramRun run = cli({"s2t", "--save", dir / "out", text});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.read("out/t.txt"), utf8ToCp936("簡體中文\r\n\r\n"));
    EXPECT_EQ(cli({"t2s", "--save", dir / "out", dir / "missing.txt"}).exitCode, 1);

    const std::pair<std::string, std::string> colours[] = {{"255", "#FF0000\n255,0,0\n255\n"},
                                                           {"#0000FF", "#0000FF\n0,0,255\n16711680\n"},
                                                           {"0,128,255", "#0080FF\n0,128,255\n16744448\n"}};
    for (const auto& [value, out] : colours) {
        run = cli({"colour", value});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, out);
    }
    for (const std::string bad : {"16777216", "#12345", "1,2", "red"})
        EXPECT_EQ(cli({"colour", bad}).exitCode, 2) << bad;
}

}  // namespace
}  // namespace velmo
