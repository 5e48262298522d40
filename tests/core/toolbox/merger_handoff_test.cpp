#include "toolbox/merger_handoff.h"
#include "handoff/handoff_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "settings/settings_files.h"
#include "support/program_folder_fixture.h"
#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::RecordingFrontend;
using test::TempFolder;
namespace fs = std::filesystem;

TEST(MergerHandOff, MergedDocumentNameKeepsOnlyTheSixEndings) {
    using namespace std::string_literals;
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/docs/all.doc", "/docs/all.doc"},      {"/docs/all.html", "/docs/all.html"},
        {"/docs/all", "/docs/all.doc"},          {"/docs/all.TXT", "/docs/all.TXT.doc"},  // letter case counts
        {" /docs/a.rtf \0junk"s, "/docs/a.rtf"}, {"", std::nullopt},
    };
    for (const auto& [chosen, name] : cases) EXPECT_EQ(mergedDocumentName(chosen), name) << chosen;
}

class MergerHandOffRun : public ::testing::Test {
protected:
    std::string handOffFile(const char* relative) { return cp936ToUtf8(TempFolder::readFile(folder.path(relative))); }

    // A stand-in for the merger program that notes where it was started from.
    void installHelper(const std::string& name) {
        const std::string path = dir.write("bin/" + name,
                                           "#!/bin/sh\necho \"$0 $VELMO_HOME\" > \"$VELMO_HOME/.started\"\n"
                                           "mv \"$VELMO_HOME/.started\" \"$VELMO_HOME/started\"\n");
        fs::permissions(path, fs::perms::owner_all);
    }

    bool waitForHelper() {
        for (int i = 0; i < 500 && !fs::exists(folder.path("started")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(folder.path("started"));
    }

    TempFolder dir;
    ProgramFolder folder = test::preparedProgramFolder(dir);
    RecordingFrontend fe;
};

TEST_F(MergerHandOffRun, ConvertModeWritesThreeFilesAndStartsTheLaterHelper) {
    installHelper("quibjfxp");
    MergerJob job;
    job.documents = {"/文档/一.doc", "/docs/two.rtf"};
    job.format = "htm";
    job.saveFolder = "/out/";
    ASSERT_EQ(handOffToMerger(folder, dir / "bin", job, fe), HandOffOutcome::Started);
    EXPECT_EQ(handOffFile(merger_files::kJobList), "/文档/一.doc\r\n/docs/two.rtf\r\n\r\n");
    EXPECT_EQ(handOffFile(merger_files::kParameter), "htm\r\n");
    EXPECT_EQ(handOffFile(merger_files::kSaveFolder), "/out/\r\n");
    ASSERT_TRUE(waitForHelper());
    EXPECT_EQ(TempFolder::readFile(folder.path("started")), (dir / "bin/quibjfxp") + " " + folder.root() + "\n");
    EXPECT_TRUE(fe.messages.empty());
}

TEST_F(MergerHandOffRun, MergeModeNeedsANameAndLeavesTheSaveFolderFile) {
    fs::remove(folder.path(settings_files::kOffice2003Flag));
    installHelper("quibjf");
    dir.write("home/res/quibvelmo1.qrz", "older\r\n");
    MergerJob job;
    job.documents = {"/a.doc"};
    job.mode = MergerMode::Merge;
    job.mergedName = "  ";
    EXPECT_EQ(handOffToMerger(folder, dir / "bin", job, fe), HandOffOutcome::Refused);
    EXPECT_EQ(fe.messages, std::vector<std::string>{"请设置保存文件名！"});
    EXPECT_EQ(handOffFile(merger_files::kJobList), "/a.doc\r\n\r\n");  // written before the check

    job.mergedName = "/out/all.doc";
    ASSERT_EQ(handOffToMerger(folder, dir / "bin", job, fe), HandOffOutcome::Started);
    EXPECT_EQ(handOffFile(merger_files::kParameter), "/out/all.doc\r\n");
    EXPECT_EQ(handOffFile(merger_files::kSaveFolder), "older\r\n");
    EXPECT_TRUE(waitForHelper());
}

TEST_F(MergerHandOffRun, NoMergeWhileAConversionHandOffWaits) {
    installHelper("quibjfxp");
    dir.write("home/res/tarnex.qrz", "/waiting/for/its/helper.doc\r\n");
    MergerJob job;
    job.documents = {"/a.doc"};
    job.format = "htm";
    job.saveFolder = "/out/";
    {
        const HandOffLock conversion(folder);
        ASSERT_TRUE(conversion.held());
        EXPECT_EQ(handOffToMerger(folder, dir / "bin", job, fe), HandOffOutcome::Refused);
        EXPECT_EQ(handOffFile(merger_files::kJobList), "/waiting/for/its/helper.doc\r\n");
    }
    EXPECT_EQ(handOffToMerger(folder, dir / "bin", job, fe), HandOffOutcome::Started);
    EXPECT_TRUE(waitForHelper());
}

TEST_F(MergerHandOffRun, FailuresEndTheRunWithAMessage) {
    MergerJob job;
    job.documents = {"/a.doc"};
    EXPECT_EQ(handOffToMerger(folder, dir / "no-programs-here", job, fe), HandOffOutcome::Failed);
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].rfind("对不起,无法启动文档合并程序！原因为:", 0), 0u) << fe.messages[0];

    fe.clear();
    fs::remove_all(folder.path("res"));
    dir.write("home/res", "a file where the folder belongs");
    EXPECT_EQ(handOffToMerger(folder, dir / "bin", job, fe), HandOffOutcome::Failed);
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].rfind("对不起,无法写入文档合并的任务文件！原因为:", 0), 0u) << fe.messages[0];
    EXPECT_EQ(fe.icons[0], MessageIcon::Critical);

    fe.clear();
    EXPECT_EQ(handOffToMerger(folder, dir / "bin", MergerJob{}, fe), HandOffOutcome::NothingToDo);
    EXPECT_TRUE(fe.messages.empty());
}

}  // namespace
}  // namespace velmo
