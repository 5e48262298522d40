#include "settings/main_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "paths/file_ops.h"
#include "settings/settings_files.h"
#include "support/program_folder_fixture.h"
#include "support/recording_frontend.h"
#include "text/text_files.h"

namespace velmo {
namespace {

using test::TempFolder;

// Loads as the program does; settings that load without a word of warning.
ConversionSettings load(const ProgramFolder& folder) {
    test::RecordingFrontend fe;
    ConversionSettings s = LoadMainSettings(folder, fe);
    EXPECT_TRUE(fe.messages.empty()) << fe.messages.front();
    return s;
}

void overwrite(const ProgramFolder& folder, const char* relative, std::string_view bytes) {
    ignoreFailure(setWriteProtected(folder.path(relative), false));
    ASSERT_TRUE(writeFileAtomic(folder.path(relative), bytes).ok());
}

TEST(MainSettings, ShippedDefaults) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    const ConversionSettings s = load(folder);
    EXPECT_EQ(s.SuffixList, std::vector<std::string>{"*.txt"});
    EXPECT_EQ(s.UseCss, 1);
    EXPECT_EQ(s.CssFile, folder.root() + "/css/经典.css");
    EXPECT_EQ(s.ImageWidth, "0");
    EXPECT_EQ(s.SavePath.back(), '/');
    EXPECT_EQ(s.EffectPlace, "HEAD");
    EXPECT_EQ(s.Charset, "gb2312");
    EXPECT_EQ(loadWidthChoices(folder).front(), "0");
}

TEST(MainSettings, RoundTripThroughTheFiles) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ConversionSettings s = load(folder);
    s.AuthorLine = "张三 作品";
    s.SavePath = "/data/书/";
    s.ImageWidth = "300";
    s.CssFile = "/data/my.css";
    s.UseEffects = 1;
    s.TextTemplate = "经典书卷";
    s.ImageTemplate = "画廊";
    s.ImagesPerRow = "5";
    s.RowsPerPage = "8";
    s.UseCss = 0;
    s.EffectCategory = "鼠标";
    s.EffectFile = "星星.js";
    ASSERT_TRUE(SaveMainSettings(s, folder).ok());

    const ConversionSettings back = load(folder);
    EXPECT_EQ(formatMainRecord(back), formatMainRecord(s));
    EXPECT_EQ(back.EffectCategory, "鼠标");
    EXPECT_EQ(back.EffectFile, "星星.js");
    EXPECT_TRUE(isWriteProtected(folder.path(settings_files::kMainRecord)));
}

TEST(MainSettings, SavingOverWriteProtectedFilesSucceeds) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ASSERT_TRUE(isWriteProtected(folder.path(settings_files::kTopCode)));
    ConversionSettings s = load(folder);
    s.TopCode = "<b>top</b>";
    ASSERT_TRUE(SaveMainSettings(s, folder).ok());
    EXPECT_EQ(ReadAllLines(folder.path(settings_files::kTopCode)), "<b>top</b>\r\n");
    EXPECT_TRUE(isWriteProtected(folder.path(settings_files::kTopCode)));
}

TEST(MainSettings, QuestionMarkInATextFieldNeverShiftsTheFields) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ConversionSettings s = load(folder);
    s.AuthorLine = "谁? 我?";
    s.SavePath = "/data/out/";
    ASSERT_TRUE(SaveMainSettings(s, folder).ok());
    const ConversionSettings back = load(folder);
    EXPECT_EQ(back.AuthorLine, "谁？ 我？");
    EXPECT_EQ(back.SavePath, "/data/out/");
    EXPECT_EQ(back.UseCss, s.UseCss);
}

TEST(MainSettings, ShortOrMissingRecordTakesTheShippedFields) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    const std::vector<std::string> shipped = shippedMainRecord(folder);

    overwrite(folder, settings_files::kMainRecord, "Me?/x/\r\n");
    ConversionSettings s = load(folder);
    EXPECT_EQ(s.AuthorLine, "Me");
    EXPECT_EQ(s.SavePath, "/x/");
    EXPECT_EQ(s.ImageWidth, shipped[2]);
    EXPECT_EQ(s.CssFile, shipped[3]);

    overwrite(folder, settings_files::kMainRecord, "a?b?c?d?zz?t?i?1?2?");  // bad flag, empty flag
    s = load(folder);
    EXPECT_EQ(s.UseEffects, 0);
    EXPECT_EQ(s.UseCss, 1);

    ASSERT_TRUE(setWriteProtected(folder.path(settings_files::kMainRecord), false).ok());
    ASSERT_TRUE(removeFileIfExists(folder.path(settings_files::kMainRecord)).ok());
    s = load(folder);
    EXPECT_EQ(s.SavePath, shipped[1]);
}

// A main record that cannot be read is never silently replaced by the defaults that stand in for it,
// nor overwritten by a save. (Links to devices and pipes, which must not even be opened, are tried on
// the command line, where a run that hangs can be stopped.)
TEST(MainSettings, ARecordThatCannotBeReadIsToldOfAndKept) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const std::string&)> arrange;
    } cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        {"larger than any settings file", [](const std::string& p) { std::ofstream(p) << std::string(5 << 20, 'x'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const ProgramFolder folder = test::preparedProgramFolder(dir);
        const std::string record = folder.path(settings_files::kMainRecord);
        ASSERT_TRUE(setWriteProtected(record, false).ok());
        fs::remove(record);
        c.arrange(record);
        const auto before = fs::symlink_status(record).type();

        test::RecordingFrontend fe;
        ConversionSettings s = LoadMainSettings(folder, fe);
        EXPECT_EQ(s.SavePath, shippedMainRecord(folder)[1]);
        ASSERT_EQ(fe.messages.size(), 1u);
        EXPECT_EQ(fe.icons[0], MessageIcon::Exclamation);
        EXPECT_NE(fe.messages[0].find(record), std::string::npos) << fe.messages[0];

        s.AuthorLine = "新的";
        s.TopCode = "<b>top</b>";
        const Status saved = SaveMainSettings(s, folder);
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.error().message.find(record), std::string::npos) << saved.error().message;
        EXPECT_EQ(fs::symlink_status(record).type(), before);
        EXPECT_EQ(ReadAllLines(folder.path(settings_files::kTopCode)), "<b>top</b>\r\n");  // the others are saved
    }

    // A link to a regular file is read as that file.
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    const std::string elsewhere = dir.write("elsewhere/cfg13", "Me?/x/\r\n");
    ASSERT_TRUE(setWriteProtected(folder.path(settings_files::kMainRecord), false).ok());
    fs::remove(folder.path(settings_files::kMainRecord));
    fs::create_symlink(elsewhere, folder.path(settings_files::kMainRecord));
    EXPECT_EQ(load(folder).SavePath, "/x/");
}

// A save killed between creating its temporary file and renaming it leaves the file behind; the next
// save removes it, and nothing else of the folder.
TEST(MainSettings, ASaveRemovesWhatAKilledSaveLeft) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    const std::string left = dir.write("home/cfg/.velmo-a1B2c3", "half a reco");
    const std::vector<std::string> kept = {dir.write("home/cfg/.velmo-notmine", "x"),
                                           dir.write("home/cfg/velmo-a1B2c3", "x"),
                                           dir.write("home/res/.velmo-d4E5f6", "not a settings folder")};
    ASSERT_TRUE(SaveMainSettings(load(folder), folder).ok());
    EXPECT_FALSE(FileExists(left));
    for (const std::string& k : kept) EXPECT_TRUE(FileExists(k)) << k;
}

TEST(MainSettings, CodeLosesItsLineBreaksCaptionsKeepThemAndGrow) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ConversionSettings s = load(folder);
    s.TopCode = "<div>\r\n<b>x</b>\r\n</div>";
    s.ImageCaptions = "一\r\n二";
    ASSERT_TRUE(SaveMainSettings(s, folder).ok());
    s = load(folder);
    EXPECT_EQ(s.TopCode, "<div><b>x</b></div>");
    EXPECT_EQ(s.ImageCaptions, "一\r\n二\r\n");
    ASSERT_TRUE(SaveMainSettings(s, folder).ok());
    EXPECT_EQ(load(folder).ImageCaptions, "一\r\n二\r\n\r\n");
}

TEST(MainSettings, SuffixLists) {
    TempFolder dir;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    ASSERT_TRUE(SaveSuffixList(folder, kTypeWord, {"*.doc", " *.docx "}).ok());
    EXPECT_EQ(LoadSuffixList(folder, kTypeWord).value(), (std::vector<std::string>{"*.doc", " *.docx "}));
    EXPECT_TRUE(isWriteProtected(folder.path(settings_files::suffixList(kTypeWord))));

    overwrite(folder, "cfg/cfg2", "*.png\r\n\r\n*.gif");
    EXPECT_EQ(LoadSuffixList(folder, kTypeImage).value(), (std::vector<std::string>{"*.png", "*.gif"}));
    ASSERT_TRUE(SaveSuffixList(folder, kTypeImage, {}).ok());
    EXPECT_TRUE(LoadSuffixList(folder, kTypeImage).value().empty());

    ASSERT_TRUE(setWriteProtected(folder.path("cfg/cfg7"), false).ok());
    ASSERT_TRUE(removeFileIfExists(folder.path("cfg/cfg7")).ok());
    EXPECT_FALSE(LoadSuffixList(folder, kTypePowerPoint).ok());
}

}  // namespace
}  // namespace velmo
