#include <gtest/gtest.h>

#include <algorithm>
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
    test::ProgramRun cli(const std::vector<std::string>& args, const test::RunLimits& limits) {
        return test::runLimited(VELMO_CLI, args, {"VELMO_HOME=" + (dir / "home")}, limits);
    }
    static std::vector<std::string> entriesOf(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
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

TEST_F(ToolboxCli, AFullDiskLeavesNoPiecesAndNoHalfJoinedFile) {
    std::string data(200 * 1024, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + i / 977);
    const std::string source = dir.write("src/big.bin", data);
    const std::string folder = dir / "pieces/big.bin";
    ASSERT_EQ(cli({"split", "--size", "50", "--save", dir / "pieces", source}).exitCode, 0);
    const std::vector<std::string> earlier = entriesOf(folder);
    ASSERT_EQ(earlier.size(), 6u);  // four pieces and the two scripts

    // A write past the limit fails as on a full disk (EFBIG instead of ENOSPC), at the first piece or
    // after every piece, at the scripts. Neither may cost the earlier set or the source.
    struct Case {
        std::string name, size;
        rlim_t limit;
        std::string failedFile;
    };
    const Case cases[] = {
        {"the first piece does not fit", "100", 64 * 1024, "big.bin.00001.whb"},
        {"two hundred pieces fit, their scripts do not", "1", 3 * 1024, "big.binJoin.bat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ProgramRun run =
            cli({"split", "--size", c.size, "--save", dir / "pieces", "--delete-source", source}, test::RunLimits{c.limit});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.failedFile + "\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("处理完毕!"), std::string::npos) << run.err;
        EXPECT_EQ(dir.read("src/big.bin"), data);
        EXPECT_EQ(entriesOf(folder), earlier);
    }

    std::vector<std::string> pieces;
    for (const std::string& name : earlier)
        if (name.ends_with(".whb")) pieces.push_back(folder + "/" + name);
    test::ProgramRun run = cli({"join", "--save", dir / "joined", pieces[0], pieces[1], pieces[2], pieces[3]},
                               test::RunLimits{64 * 1024});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.find("合并成功"), std::string::npos) << run.err;
    EXPECT_TRUE(entriesOf(dir / "joined").empty());  // no half-joined file, no temporary one

    run = cli({"join", "--save", dir / "joined", pieces[0], pieces[1], pieces[2], pieces[3]});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.read("joined/big.bin"), data);
    run = cli({"join", "--save", dir / "joined", pieces[0], pieces[1], pieces[2]});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("分割碎片不完整,缺少:\r\n\r\nbig.bin.00004.whb"), std::string::npos) << run.err;
}

TEST_F(ToolboxCli, EncryptAndDecryptWithThePasswordOnStandardInput) {
    const std::string source = dir.write("doc.txt", "机密 text");
    test::ProgramRun run = cli({"encrypt", "--save", dir / "enc", "--password-stdin", source}, "口令 pw\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = cli({"decrypt", "--save", dir / "dec", "--password-stdin", dir / "enc/doc.txt.qrz"}, "wrong\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("密码错误"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("祝贺你"), std::string::npos) << run.err;  // a failed batch never closes as a success
    EXPECT_NE(run.err.find("warning: 处理结束,但有 1 个文件未能处理:"), std::string::npos) << run.err;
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
