#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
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

// The program folder is the user's: a settings file may have become a link to a device or a pipe,
// which would never end or never answer. Every command still runs; each says it could not read the
// file, and a save keeps the file rather than overwrite what could not be read.
TEST_F(SettingsCli, ASettingsFileThatCannotBeReadStopsNothingAndIsKept) {
    namespace fs = std::filesystem;
    ASSERT_EQ(cli({"settings"}).exitCode, 0);
    const std::string record = home() + "/" + settings_files::kMainRecord;
    const std::string text = dir_.write("in/a.txt", "a");
    for (const char* kind : {"device", "pipe"}) {
        SCOPED_TRACE(kind);
        fs::permissions(record, fs::perms::owner_write, fs::perm_options::add);
        fs::remove(record);
        if (std::string(kind) == "device")
            fs::create_symlink("/dev/zero", record);
        else
            ASSERT_EQ(::mkfifo(record.c_str(), 0644), 0);
        const auto type = fs::symlink_status(record).type();
        const test::RunLimits limits{0, std::chrono::seconds(30), rlim_t{2} << 30};
        const std::vector<std::vector<std::string>> commands = {
            {"settings"},
            {"convert", "--type", "text", "--save", dir_ / "out", "--quiet", text},
            {"settings", "set", "AuthorLine", "新的"},
        };
        for (const auto& args : commands) {
            const test::ProgramRun run = test::runLimited(VELMO_CLI, args, {"VELMO_HOME=" + home()}, limits);
            ASSERT_FALSE(run.timedOut) << args[0];
            EXPECT_NE(run.err.find("warning: 设置文件无法读取, 已改用默认设置; 保存设置时不会覆盖它: "),
                      std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find(record), std::string::npos) << run.err;
            const bool saves = args.size() > 1 && args[1] == "set";
            EXPECT_EQ(run.exitCode, saves ? 1 : 0) << args[0] << run.err;
        }
        EXPECT_EQ(fs::symlink_status(record).type(), type);
    }
}

}  // namespace
}  // namespace velmo
