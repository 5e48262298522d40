#include <gtest/gtest.h>

#include <filesystem>

#include "settings/settings_files.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using test::TempFolder;

class SettingsCli : public ::testing::Test {
protected:
    test::ProgramRun cli(const std::vector<std::string>& args) {
        return test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + home()});
    }
    std::string home() const { return dir_ / "home"; }
    std::string record() const { return TempFolder::readFile(home() + "/" + settings_files::kMainRecord); }

    TempFolder dir_;
};

TEST_F(SettingsCli, FreshFolderPrintsTheShippedDefaultsAndHoldsTheRuntimeTree) {
    const test::ProgramRun run = cli({"settings"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("UseCss=1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CssFile=" + home() + "/css/"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Charset=gb2312\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("SuffixList=*.txt\n"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(home() + "/cvcfg/0quibvelmohn.txt"));
    EXPECT_TRUE(std::filesystem::exists(home() + "/cfg/cfg7"));
}

TEST_F(SettingsCli, SetChangesOneFieldAndKeepsTheOthers) {
    ASSERT_EQ(cli({"settings", "set", "AuthorLine", "李四"}).exitCode, 0);
    ASSERT_EQ(cli({"settings", "set", "SavePath", "/tmp/books"}).exitCode, 0);
    ASSERT_EQ(cli({"settings", "set", "ImagesPerRow", "8"}).exitCode, 0);
    const test::ProgramRun run = cli({"settings"});
    EXPECT_NE(run.out.find("AuthorLine=李四\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("SavePath=/tmp/books/\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ImagesPerRow=8\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("UseCss=1\n"), std::string::npos) << run.out;

    ASSERT_EQ(cli({"settings", "set", "SuffixList", "*.txt;*.text"}).exitCode, 0);
    EXPECT_NE(cli({"settings"}).out.find("SuffixList=*.txt;*.text\n"), std::string::npos);
}

TEST_F(SettingsCli, BadRequestsFailAndWriteNothing) {
    ASSERT_EQ(cli({"settings"}).exitCode, 0);
    const std::string before = record();
    const std::vector<std::vector<std::string>> bad = {
        {"settings", "set", "NoSuchField", "1"},
        {"settings", "set", "UseCss", "2"},
        {"settings", "set", "ImageWidth", "-5"},
        {"settings", "set", "ImagesPerRow", "7"},
        {"settings", "set", "SavePath", "/a?b/"},
        {"settings", "set", "CssFile", "/no/such.css"},
        {"settings", "set", "TextTemplate", "没有这个模板"},
        {"settings", "set", "ConverType", "1"},  // not kept between starts
        {"settings", "set", "AuthorLine"},
    };
    for (const auto& args : bad) {
        const test::ProgramRun run = cli(args);
        EXPECT_NE(run.exitCode, 0) << args[2];
        EXPECT_NE(run.err.find("error:"), std::string::npos) << args[2];
    }
    EXPECT_EQ(record(), before);
    EXPECT_NE(cli({"no-such-command"}).exitCode, 0);
}

}  // namespace
}  // namespace velmo
