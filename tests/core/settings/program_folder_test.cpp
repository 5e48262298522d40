#include "settings/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "paths/file_ops.h"
#include "settings/settings_files.h"
#include "settings/settings_save.h"
#include "support/program_folder_fixture.h"
#include "text/text_files.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::set<std::string> relativeFiles(const std::string& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

TEST(ProgramFolder, FirstUseCopiesTheWholeRuntimeTree) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    std::set<std::string> installed = relativeFiles(folder.root());
    installed.erase(".velmo-installed");
    installed.erase(kSettingsLockName);  // taken while the settings files were installed
    EXPECT_EQ(installed, relativeFiles(VELMO_RUNTIME_DIR));

    const std::string record = ReadAllLines(folder.path(settings_files::kMainRecord));
    EXPECT_EQ(record.find('@'), std::string::npos) << record;
    EXPECT_NE(record.find(folder.root() + "/css/"), std::string::npos) << record;
    EXPECT_TRUE(isWriteProtected(folder.path(settings_files::kMainRecord)));
    EXPECT_TRUE(isWriteProtected(folder.path(settings_files::suffixList(0))));
    EXPECT_FALSE(isWriteProtected(folder.path(settings_files::kMeta)));
}

TEST(ProgramFolder, LaterStartsRestoreSettingsButNotWhatTheUserRemoved) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ASSERT_TRUE(setWriteProtected(folder.path(settings_files::kWidthChoices), false).ok());
    fs::remove(folder.path(settings_files::kWidthChoices));
    fs::remove(folder.path(settings_files::kOffice2003Flag));  // the user chose Office 2000
    ASSERT_TRUE(setWriteProtected(folder.path("cfg/cfg1"), false).ok());
    ASSERT_TRUE(WriteTextFile(folder.path("cfg/cfg1"), "*.text").ok());

    ASSERT_TRUE(prepareProgramFolder(folder).ok());
    EXPECT_TRUE(FileExists(folder.path(settings_files::kWidthChoices)));
    EXPECT_FALSE(FileExists(folder.path(settings_files::kOffice2003Flag)));
    EXPECT_EQ(ReadAllLines(folder.path("cfg/cfg1")), "*.text\r\n");  // existing files are never replaced
}

TEST(ProgramFolder, MissingRuntimeTreeIsReported) {
    TempFolder dir;
    EXPECT_FALSE(prepareProgramFolder(ProgramFolder(dir / "home", dir / "nowhere")).ok());
}

}  // namespace
}  // namespace velmo
