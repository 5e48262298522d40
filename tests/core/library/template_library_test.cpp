// The template library: saving, loading, importing, renaming, deleting and previewing templates,
// with the companion folder (the template's path less its last character) that goes with each one.
#include "library/template_library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "library/encoded_file.h"
#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::RecordingFrontend;
using test::TempFolder;

constexpr const char* kKey = "TestLibraryKey";
constexpr const char* kRefused = "此文件不是合法的模板文件或者没有选择文件！\r\n\r\n若要最新版本，请随时注意我的网站";
const TemplateSections kSections{"<link href=style.css><body><h1>", "</h1><div>", "</div></body>"};

class TemplateLibraryTest : public ::testing::Test {
protected:
    TemplateLibraryTest() : folder_(dir_ / "home"), library_(folder_, TemplateKind::Text, kKey) {}

    std::string path(const std::string& relative) const { return dir_ / ("home/template/Text/" + relative); }
    bool exists(const std::string& relative) const { return fs::exists(path(relative)); }
    std::string read(const std::string& relative) const { return TempFolder::readFile(path(relative)); }
    void put(const std::string& relative, const std::string& bytes) {
        dir_.write("home/template/Text/" + relative, bytes);
    }

    void save(const std::string& name, const std::string& styleSheet, const TemplateSections& sections = kSections) {
        ASSERT_EQ(library_.save(name, sections, styleSheet, frontend_), LibraryOutcome::Done) << name;
    }
    std::string plainText(const std::string& name) const { return ReadEncodeFile(path(name), kKey).value(); }

    TempFolder dir_;
    ProgramFolder folder_;
    TemplateLibrary library_;
    RecordingFrontend frontend_;
};

TEST_F(TemplateLibraryTest, SaveWritesTheScrambledTemplateAndItsCompanionStyleSheet) {
    save("经典书卷", "body{color:#333}");
    EXPECT_NE(read("经典书卷").find("[QuibVelmo]"), 0u);  // scrambled, not plain
    EXPECT_EQ(plainText("经典书卷"),
              "<link href=style.css><body><h1>[QuibVelmo]</h1><div>[QuibVelmo]</div></body>\r\n");
    EXPECT_EQ(read("经典书/style.css"), "body{color:#333}\r\n");
    EXPECT_EQ(library_.names(), std::vector<std::string>{"经典书卷"});  // the companion folder is no template

    const LoadedTemplate loaded = library_.load("经典书卷");
    EXPECT_TRUE(loaded.wellFormed);
    EXPECT_EQ(loaded.sections.top, kSections.top);
    EXPECT_EQ(loaded.sections.middle, kSections.middle);
    EXPECT_EQ(loaded.sections.bottom, kSections.bottom + "\r\n");
    EXPECT_EQ(loaded.styleSheet, "body{color:#333}\r\n");

    // Saving under an existing name replaces it without a question.
    save("经典书卷", "p{}", {"a", "b", "c"});
    EXPECT_EQ(plainText("经典书卷"), "a[QuibVelmo]b[QuibVelmo]c\r\n");
    EXPECT_EQ(read("经典书/style.css"), "p{}\r\n");
    EXPECT_TRUE(frontend_.questions.empty());
}

TEST_F(TemplateLibraryTest, SaveRefusesBlankSectionsAndNamesThatCannotHoldATemplate) {
    save("山水画卷", "");
    EXPECT_EQ(library_.save("新模板", {"a", "  ", "c"}, "", frontend_), LibraryOutcome::Unchanged);
    EXPECT_EQ(library_.save("  ", kSections, "", frontend_), LibraryOutcome::Unchanged);
    EXPECT_TRUE(frontend_.messages.empty());  // blank input is no error, just nothing to do

    const char* badNames[] = {
        "甲",         // one character: its companion folder would be the template folder itself
        "previewX",   // companion folder = the preview input folder
        "testX",      // companion folder = the scratch folder
        "../逃出去",  // outside the library
        ".隐藏",      // would not be listed
        "甲/乙",      "问?号", "换\n行",
        "山水画",      // the companion folder of 山水画卷
        "山水画卷甲",  // its companion folder would be the template file 山水画卷
    };
    for (const char* name : badNames) {
        frontend_.clear();
        EXPECT_EQ(library_.save(name, kSections, "x{}", frontend_), LibraryOutcome::Failed) << name;
        EXPECT_EQ(frontend_.messages.size(), 1u) << name;
        EXPECT_EQ(frontend_.icons.at(0), MessageIcon::Critical) << name;
    }
    EXPECT_EQ(library_.names(), std::vector<std::string>{"山水画卷"});
    EXPECT_FALSE(fs::exists(dir_ / "home/template/逃出去"));
    EXPECT_EQ(read("山水画/style.css"), "\r\n");
}

TEST_F(TemplateLibraryTest, RenameToTheSameNameKeepsTheTemplate) {
    save("经典书卷", "body{}");
    put("经典书/paper.png", "PNG");
    const std::string before = read("经典书卷");
    for (const char* same : {"经典书卷", " 经典书卷 ", ""})
        EXPECT_EQ(library_.rename("经典书卷", same, {"x", "y", "z"}, frontend_), LibraryOutcome::Unchanged) << same;
    EXPECT_EQ(read("经典书卷"), before);
    EXPECT_EQ(read("经典书/style.css"), "body{}\r\n");
    EXPECT_EQ(read("经典书/paper.png"), "PNG");
}

TEST_F(TemplateLibraryTest, RenameTakesTheCompanionFilesAlong) {
    save("经典书卷", "body{}");
    put("经典书/paper.png", "PNG");
    ASSERT_EQ(library_.rename("经典书卷", "山水画卷", {"x", "y", "z"}, frontend_), LibraryOutcome::Done);
    EXPECT_EQ(library_.names(), std::vector<std::string>{"山水画卷"});
    EXPECT_EQ(plainText("山水画卷"), "x[QuibVelmo]y[QuibVelmo]z\r\n");  // the boxes as they are
    EXPECT_EQ(read("山水画/style.css"), "body{}\r\n");
    EXPECT_EQ(read("山水画/paper.png"), "PNG");
    EXPECT_FALSE(exists("经典书"));

    // The new name differs only in its last character: the companion folder is the same one and must
    // survive the removal of the old name.
    ASSERT_EQ(library_.rename("山水画卷", "山水画册", kSections, frontend_), LibraryOutcome::Done);
    EXPECT_EQ(library_.names(), std::vector<std::string>{"山水画册"});
    EXPECT_EQ(read("山水画/style.css"), "body{}\r\n");
    EXPECT_EQ(read("山水画/paper.png"), "PNG");

    // Without a companion folder the new template gets an empty one.
    ASSERT_TRUE(writeTemplateFile(path("素雅"), kSections, kKey).ok());
    ASSERT_EQ(library_.rename("素雅", "清新卡片", kSections, frontend_), LibraryOutcome::Done);
    EXPECT_TRUE(fs::is_directory(path("清新卡")));
    EXPECT_TRUE(fs::is_empty(path("清新卡")));

    EXPECT_EQ(library_.rename("没有这个", "别的名字", kSections, frontend_), LibraryOutcome::Failed);
    EXPECT_FALSE(exists("别的名字"));
}

TEST_F(TemplateLibraryTest, ASharedCompanionFolderStaysWhileATemplateUsesIt) {
    save("书卷甲", "a{}");
    put("书卷/paper.png", "PNG");
    save("书卷乙", "a{}");  // the same style sheet: nothing to ask
    EXPECT_TRUE(frontend_.questions.empty());

    // Changing the shared style sheet asks first; No writes nothing.
    frontend_.answers = {false};
    EXPECT_EQ(library_.save("书卷丙", kSections, "b{}", frontend_), LibraryOutcome::Declined);
    EXPECT_EQ(frontend_.questions.size(), 1u);
    EXPECT_FALSE(exists("书卷丙"));
    EXPECT_EQ(read("书卷/style.css"), "a{}\r\n");

    // So does a rename that would copy another style sheet into it.
    save("画册", "c{}");
    frontend_.answers = {false};
    EXPECT_EQ(library_.rename("画册", "书卷丁", kSections, frontend_), LibraryOutcome::Declined);
    EXPECT_TRUE(exists("画册"));
    EXPECT_EQ(read("书卷/style.css"), "a{}\r\n");

    frontend_.answers = {true};
    ASSERT_EQ(library_.remove("书卷甲", frontend_), LibraryOutcome::Done);
    EXPECT_EQ(read("书卷/style.css"), "a{}\r\n");  // 书卷乙 still uses it
    EXPECT_EQ(read("书卷/paper.png"), "PNG");
    EXPECT_EQ(library_.load("书卷乙").styleSheet, "a{}\r\n");

    frontend_.answers = {true};
    ASSERT_EQ(library_.remove("书卷乙", frontend_), LibraryOutcome::Done);
    EXPECT_FALSE(exists("书卷"));
}

TEST_F(TemplateLibraryTest, DeleteAsksAndNeverReachesBeyondTheTemplate) {
    save("经典书卷", "body{}");
    frontend_.answers = {false};
    EXPECT_EQ(library_.remove("经典书卷", frontend_), LibraryOutcome::Declined);
    EXPECT_EQ(frontend_.questions, std::vector<std::string>{"你确认要删除如下类型吗?\r\n\r\n经典书卷"});
    EXPECT_TRUE(exists("经典书卷"));

    // A one-character template has no companion folder; deleting it leaves the other templates alone.
    ASSERT_TRUE(writeTemplateFile(path("简"), kSections, kKey).ok());
    frontend_.answers = {true};
    ASSERT_EQ(library_.remove("简", frontend_), LibraryOutcome::Done);
    EXPECT_EQ(library_.names(), std::vector<std::string>{"经典书卷"});
    EXPECT_TRUE(exists("经典书/style.css"));

    dir_.write("home/cfg/cfg13", "settings");
    for (const char* outside : {"../../cfg/cfg13", "没有这个", ""}) {
        frontend_.answers = {true};
        EXPECT_EQ(library_.remove(outside, frontend_), LibraryOutcome::Failed) << outside;
    }
    EXPECT_TRUE(fs::exists(dir_ / "home/cfg/cfg13"));

    frontend_.answers = {true};
    ASSERT_EQ(library_.remove("经典书卷", frontend_), LibraryOutcome::Done);
    EXPECT_FALSE(exists("经典书卷"));
    EXPECT_FALSE(exists("经典书"));
}

TEST_F(TemplateLibraryTest, ImportAcceptsOnlyThreeSections) {
    auto scrambled = [&](const std::string& name, const std::string& plain, const char* key = kKey) {
        return dir_.write(name, scrambleBytes(utf8ToCp936(plain), key).value());
    };
    const std::optional<TemplateSections> good =
        library_.importFile(scrambled("good", "甲[QuibVelmo]乙[QuibVelmo]丙\r\n"), frontend_);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->top, "甲");
    EXPECT_EQ(good->bottom, "丙\r\n");
    EXPECT_TRUE(frontend_.messages.empty());

    const std::string refused[] = {
        scrambled("two", "甲[QuibVelmo]乙"),
        scrambled("four", "a[QuibVelmo]b[QuibVelmo]c[QuibVelmo]d"),
        scrambled("empty", ""),
        scrambled("other-key", "a[QuibVelmo]b[QuibVelmo]c", "AnotherKey"),
        dir_ / "missing",
        "",
    };
    for (const std::string& file : refused) {
        frontend_.clear();
        EXPECT_FALSE(library_.importFile(file, frontend_)) << file;
        EXPECT_EQ(frontend_.messages, std::vector<std::string>{kRefused}) << file;
        EXPECT_EQ(frontend_.icons, std::vector<MessageIcon>{MessageIcon::Critical}) << file;
    }
}

TEST_F(TemplateLibraryTest, LoadShowsWhatTheSplitGives) {
    put("半个", scrambleBytes("top[QuibVelmo]middle", kKey).value());
    const LoadedTemplate half = library_.load("半个");
    EXPECT_FALSE(half.wellFormed);
    EXPECT_EQ(half.sections.top, "top");
    EXPECT_EQ(half.sections.middle, "middle\r\n");
    EXPECT_EQ(half.sections.bottom, "");
    EXPECT_EQ(half.styleSheet, "");

    const LoadedTemplate missing = library_.load("没有这个");
    EXPECT_EQ(missing.sections.top + missing.sections.middle + missing.sections.bottom, "");
}

TEST_F(TemplateLibraryTest, PreviewBuildsTheSamplePageFromTheBoxes) {
    put("preview/wintitle", utf8ToCp936("预览窗口\r\n第二行\r\n"));
    put("preview/title", utf8ToCp936("样章\r\n"));
    put("preview/txt", utf8ToCp936("甲\r\n乙\r\n"));
    save("经典书卷", "old{}");
    put("经典书/paper.png", "PNG");

    const TemplateSections edited{"<body><h1>", "</h1>", "</body>"};
    const std::string page = library_.preview(edited, "new{}", "经典书卷").value();
    EXPECT_EQ(page, path("test/0quibvelmo.htm"));
    EXPECT_EQ(cp936ToUtf8(read("test/0quibvelmo.htm")),
              "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=gb2312\"><TITLE>预览窗口"
              "</TITLE><body><h1>样章</h1>甲<BR>乙<BR></body>\r\n");
    EXPECT_EQ(read("test/paper.png"), "PNG");
    EXPECT_EQ(read("test/style.css"), "new{}\r\n");
    EXPECT_EQ(plainText("经典书卷"),
              "<link href=style.css><body><h1>[QuibVelmo]</h1><div>[QuibVelmo]</div></body>\r\n");

    ASSERT_TRUE(library_.preview(edited, "  ", "经典书卷").ok());
    EXPECT_EQ(read("test/style.css"), "old{}\r\n");  // a blank box leaves the companion's copy

    // An image template on a fresh folder: the scratch folder is made before the picture is copied,
    // and the sample body closes the table the middle section opened, as a real picture page does.
    dir_.write("home/template/Image/preview/test.jpg", "JPEG");
    const TemplateLibrary images(folder_, TemplateKind::Image, kKey);
    const std::string imagePage = images.preview({"<table><tr><td>", "", "<p>end</p>"}, "", "").value();
    EXPECT_EQ(TempFolder::readFile(dir_ / "home/template/Image/test/test.jpg"), "JPEG");
    EXPECT_NE(TempFolder::readFile(imagePage).find(
                  "<table><tr><td><IMG SRC=\"test.jpg\"><BR><BR><P ALIGN=CENTER></P></TD></TR></TABLE><p>end</p>"),
              std::string::npos);

    clearTemplateScratchFolders(folder_);
    EXPECT_TRUE(fs::is_empty(path("test")));
    EXPECT_TRUE(fs::is_empty(dir_ / "home/template/Image/test"));
}

}  // namespace
}  // namespace velmo
