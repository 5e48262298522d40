// The hand-off to the helper programs, with stand-ins for the helpers: shell scripts of the helpers'
// names, which the process list shows under those names.
#include "handoff/mul2html.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "handoff/handoff_files.h"
#include "handoff/helper_programs.h"
#include "handoff/office_ebook.h"
#include "platform/process.h"
#include "platform/process_list.h"
#include "settings/decoration_settings.h"
#include "support/program_folder_fixture.h"
#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::RecordingFrontend;
using test::TempFolder;
namespace fs = std::filesystem;

TEST(HelperPrograms, ChosenByTypeMarkerAndMethod) {
    struct Case {
        int type;
        int method;
        bool later;
        std::optional<std::string> helper;
    };
    const Case cases[] = {
        {kTypeWord, 2, true, "quibwhxp"},    {kTypeWord, 2, false, "quibwh"},     {kTypeExcel, 2, true, "quibxhxp"},
        {kTypeExcel, 2, false, "quibxh"},    {kTypePowerPoint, 2, true, "quibphxp"}, {kTypePowerPoint, 2, false, "quibph"},
        {kTypeWebPage, 1, true, "quibhtxp"}, {kTypeWebPage, 1, false, "quibht"},  {kTypeWebPage, 2, true, "quibhtsin"},
        {kTypeWebPage, 2, false, "quibhtsin"}, {kTypeText, 2, true, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(helperProgramFor(c.type, c.method, c.later), c.helper) << c.type << c.later;
}

class HandOff : public ::testing::Test {
protected:
    // A helper that notes its start, runs for a while and notes its end.
    std::string installHelper(const std::string& name, const std::string& body) {
        const std::string path = dir.write("bin/" + name, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    Mul2htmlOutcome handOff(int type, std::vector<std::string> documents) {
        OfficeHandOff job;
        job.converType = type;
        job.saveFolder = dir / "save/";
        job.documents = std::move(documents);
        return mul2html(folder, job, HelperPlace{dir / "bin", false}, fe);
    }
    std::string handOffFile(const char* relative) { return cp936ToUtf8(TempFolder::readFile(folder.path(relative))); }

    TempFolder dir;
    ProgramFolder folder = test::preparedProgramFolder(dir);
    RecordingFrontend fe;
};

TEST_F(HandOff, WritesTheFilesStartsTheHelperAndWaitsUntilItEnds) {
    ASSERT_TRUE(setOffice2000(folder, false).ok());
    // The stand-in keeps the files it was handed and ends a little later, as a real helper would.
    installHelper("quibwhxp", "cp \"$VELMO_HOME/res/tarnex.qrz\" \"$VELMO_HOME/list\"\nsleep 1\necho \"$VELMO_OPEN_RESULT\" > \"$VELMO_HOME/ended\"\n");
    EXPECT_EQ(handOff(kTypeWord, {"/文档/一.doc", "/docs/two.doc", "/docs/three.doc"}), Mul2htmlOutcome::Completed);
    EXPECT_EQ(TempFolder::readFile(folder.path("ended")), "0\n");  // ended before the wait did
    EXPECT_EQ(cp936ToUtf8(TempFolder::readFile(folder.path("list"))), "/文档/一.doc\r\n/docs/two.doc\r\n/docs/three.doc\r\n\r\n");
    EXPECT_EQ(handOffFile(handoff_files::kTarget), dir / "save/\r\n");
    ASSERT_GE(fe.statuses.size(), 3u);
    EXPECT_EQ(fe.statuses.front().text, kHandOffStatus);
    EXPECT_EQ(fe.statuses[1].text, ".. 转换中,请稍侯 ..");
    EXPECT_EQ(fe.statuses[2].text, "... 转换中,请稍侯 ...");
    EXPECT_EQ(fe.statuses.back().text, "处理完毕！");
    EXPECT_EQ(fe.statuses.back().tone, StatusTone::Done);
    EXPECT_TRUE(fe.messages.empty());
}

TEST_F(HandOff, NothingSelectedStillWritesTheTargetFile) {
    EXPECT_EQ(handOff(kTypeExcel, {}), Mul2htmlOutcome::NothingSelected);
    EXPECT_EQ(handOffFile(handoff_files::kTarget), dir / "save/\r\n");
    EXPECT_FALSE(fs::exists(folder.path(handoff_files::kList)));
    EXPECT_EQ(fe.messages, std::vector<std::string>{"你没有选择要转换的文件!\r\n\r\n请在左侧文件列表中选择要处理的文件!"});
    EXPECT_EQ(fe.icons[0], MessageIcon::Critical);
}

// The wait is for this hand-off's helper and what it started, by process, not by name: a helper of a
// watched name that someone else started is none of its business, while a program the helper leaves
// running behind it is.
TEST_F(HandOff, WaitsForItsOwnHelperAndWhatItStartedOnly) {
    ASSERT_TRUE(setOffice2000(folder, true).ok());
    const std::string other = installHelper("quibxh", "sleep 3\necho done > \"$1\"\n");
    const Result<int> otherPid = startProgram({other, dir / "other-ended"});
    ASSERT_TRUE(otherPid.ok());
    ASSERT_TRUE(IsProcessRunning("QUIBXH"));  // letter case ignored
    installHelper("quibwh", "exit 0\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(handOff(kTypeWord, {"/a.doc"}), Mul2htmlOutcome::Completed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(fs::exists(dir / "other-ended"));
    ::kill(*otherPid, SIGKILL);

    // The helper starts a program in the background and ends at once; the wait lasts until that ends too.
    installHelper("quibwh", "(sleep 1; echo done > \"$VELMO_HOME/child-ended\") &\nexit 0\n");
    EXPECT_EQ(handOff(kTypeWord, {"/a.doc"}), Mul2htmlOutcome::Completed);
    EXPECT_TRUE(fs::exists(folder.path("child-ended")));
}

TEST_F(HandOff, CancellingEndsAHelperThatNeverEndsAndWhatItStarted) {
    // The helper ends on request but leaves the program it started behind, as a helper killed midway would.
    installHelper("quibphxp",
                  "sleep 300 &\necho $! > \"$VELMO_HOME/child\"\necho $$ > \"$VELMO_HOME/pid\"\n"
                  "trap 'exit 0' TERM\nwhile :; do sleep 0.1; done\n");
    ASSERT_TRUE(setOffice2000(folder, false).ok());
    fe.onResponsive = [&] { fe.cancelled = fe.responsiveCalls >= 3; };
    EXPECT_EQ(handOff(kTypePowerPoint, {"/a.ppt"}), Mul2htmlOutcome::Cancelled);
    EXPECT_FALSE(processRuns(std::stoi(TempFolder::readFile(folder.path("pid")))));
    EXPECT_FALSE(processRuns(std::stoi(TempFolder::readFile(folder.path("child")))));
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.icons[0], MessageIcon::Information);
}

TEST_F(HandOff, FailuresAndASecondHandOffAreReported) {
    // No helper program where the hand-off looks.
    EXPECT_EQ(handOff(kTypeWebPage, {"/a.htm"}), Mul2htmlOutcome::Failed);
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].rfind("对不起,无法启动转换程序 quibhtsin!原因为:", 0), 0u) << fe.messages[0];

    // Another hand-off holds the lock: this one writes nothing.
    fe.clear();
    ASSERT_TRUE(writeTargetFile(folder, "/earlier/").ok());
    const int lock = ::open(folder.path(handoff_files::kLock).c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    EXPECT_EQ(handOff(kTypeWord, {"/a.doc"}), Mul2htmlOutcome::Busy);
    ::close(lock);
    EXPECT_EQ(handOffFile(handoff_files::kTarget), "/earlier/\r\n");
    EXPECT_EQ(fe.icons, std::vector<MessageIcon>{MessageIcon::Exclamation});

    // The hand-off files cannot be written.
    fe.clear();
    fs::remove_all(folder.path("res"));
    dir.write("home/res", "a file where the folder belongs");
    EXPECT_EQ(handOff(kTypeWord, {"/a.doc"}), Mul2htmlOutcome::Failed);
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].rfind("对不起,无法写入转换任务文件!原因为:", 0), 0u) << fe.messages[0];
}

TEST_F(HandOff, AnEbookHandOffFailsWhenTheHelperLeavesNoNewBook) {
    ASSERT_TRUE(setOffice2000(folder, false).ok());
    dir.write("save/VelmoResult.chm", "an older book");
    OfficeHandOff job;
    job.converType = kTypeExcel;
    job.saveFolder = dir / "save/";
    job.documents = {"/a.xls"};
    const std::optional<SaveFolderClaim> claim = claimSaveFolder(job.saveFolder, fe);
    ASSERT_TRUE(claim.has_value());
    installHelper("quibxhxp", "exit 0\n");
    EXPECT_FALSE(handOffOfficeEbook(folder, job, HelperPlace{dir / "bin", false}, fe, *claim).ok());
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].rfind("电子书没有生成:", 0), 0u) << fe.messages[0];

    fe.clear();
    installHelper("quibxhxp", "sleep 0.1\necho book > \"$(head -n 1 \"$VELMO_HOME/res/quibvelmo.qrz\" | tr -d '\\r')VelmoResult.chm\"\n");
    EXPECT_TRUE(handOffOfficeEbook(folder, job, HelperPlace{dir / "bin", false}, fe, *claim).ok());
    EXPECT_TRUE(fe.messages.empty());
}

TEST(HandOffFiles, TheHelperTakesUntrimmedNonBlankLinesAndDeletesBoth) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    EXPECT_EQ(takeHandOffJob(folder), std::nullopt);
    dir.write("home/res/tarnex.qrz", utf8ToCp936("  /文档/一.doc\r\n   \r\n/b.doc\r\n\r\n"));
    dir.write("home/res/quibvelmo.qrz", "  /save/  \r\nignored\r\n");
    const std::optional<HandOffJob> job = takeHandOffJob(folder);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->documents, (std::vector<std::string>{"  /文档/一.doc", "/b.doc"}));
    EXPECT_EQ(job->target, "/save/");
    EXPECT_FALSE(fs::exists(folder.path(handoff_files::kList)));
    EXPECT_FALSE(fs::exists(folder.path(handoff_files::kTarget)));
}

}  // namespace
}  // namespace velmo
