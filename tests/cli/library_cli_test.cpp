// velmo-cli template, css and effect: the library operations from the command line, their output and
// exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/encoded_file.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "text/cp936.h"
#include "text/text_files.h"
#include "text/utf8.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

class LibraryCli : public ::testing::Test {
protected:
    test::ProgramRun cli(const std::vector<std::string>& args, const std::string& input = {}) {
        return test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + home()}, input);
    }
    std::string home() const { return dir_ / "home"; }
    bool inHome(const std::string& relative) const { return fs::exists(home() + "/" + relative); }

    TempFolder dir_;
};

TEST_F(LibraryCli, TemplatesRoundTripThroughTheirReadableForm) {
    const std::string source =
        "<link rel=stylesheet href=style.css></head><body><h1>[QuibVelmo]</h1>\r\n<div>"
        "[QuibVelmo]</div></body></html>\r\n";
    const std::string file = dir_.write("my.html", source);
    const std::string css = dir_.write("my.css", "h1 { color: #345; }\n");
    test::ProgramRun run = cli({"template", "save", "我的模板", file, "--css", css});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(cli({"template", "show", "我的模板"}).out, source);
    EXPECT_EQ(cli({"template", "show", "我的模板", "--style-sheet"}).out, "h1 { color: #345; }\r\n");
    EXPECT_NE(cli({"template", "list"}).out.find("经典书卷\n"), std::string::npos);
    EXPECT_NE(cli({"template", "--image", "list"}).out.find("画廊\n"), std::string::npos);

    run = cli({"template", "rename", "我的模板", "我的模板"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(cli({"template", "show", "我的模板"}).out, source);

    ASSERT_EQ(cli({"template", "rename", "我的模板", "新的模板"}).exitCode, 0);
    EXPECT_EQ(cli({"template", "show", "新的模板"}).out, source);
    EXPECT_EQ(cli({"template", "show", "新的模板", "--style-sheet"}).out, "h1 { color: #345; }\r\n");
    EXPECT_FALSE(inHome("template/Text/我的模板"));

    const std::string page = cli({"template", "preview", "新的模板"}).out;
    EXPECT_EQ(page, home() + "/template/Text/test/0quibvelmo.htm\n");
    EXPECT_TRUE(inHome("template/Text/test/style.css"));

    run = cli({"template", "delete", "新的模板"});
    EXPECT_EQ(run.exitCode, 1);  // no --yes and no terminal: the question is answered No
    EXPECT_TRUE(inHome("template/Text/新的模板"));
    ASSERT_EQ(cli({"template", "delete", "新的模板", "--yes"}).exitCode, 0);
    EXPECT_FALSE(inHome("template/Text/新的模板"));
    EXPECT_FALSE(inHome("template/Text/新的模"));
}

TEST_F(LibraryCli, ImportTakesOnlyAValidScrambledTemplate) {
    ASSERT_EQ(cli({"template", "list"}).exitCode, 0);
    const std::string key = ReadAllLines(home() + "/cfg/librarykey").substr(0, 20);
    const std::string good =
        dir_.write("外来模板", scrambleBytes(utf8ToCp936("a[QuibVelmo]b[QuibVelmo]c"), key).value());
    ASSERT_EQ(cli({"template", "--image", "import", good}).exitCode, 0);
    EXPECT_EQ(cli({"template", "--image", "show", "外来模板"}).out, "a[QuibVelmo]b[QuibVelmo]c\r\n");

    const std::string bad = dir_.write("坏模板", scrambleBytes("a[QuibVelmo]b", key).value());
    const test::ProgramRun run = cli({"template", "import", bad, "坏的"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("此文件不是合法的模板文件或者没有选择文件！"), std::string::npos) << run.err;
    EXPECT_FALSE(inHome("template/Text/坏的"));
}

TEST_F(LibraryCli, StyleSheetsAndEffects) {
    ASSERT_EQ(cli({"css", "save", "书香.css", "-"}, "body { margin: 0; }\n").exitCode, 0);
    EXPECT_EQ(cli({"css", "show", "书香.css"}).out, "body { margin: 0; }\r\n");
    ASSERT_EQ(cli({"css", "rename", "书香.css", "书香.css"}).exitCode, 0);
    ASSERT_EQ(cli({"css", "rename", "书香.css", "墨香.css"}).exitCode, 0);
    EXPECT_EQ(cli({"css", "show", "墨香.css"}).out, "body { margin: 0; }\r\n");
    EXPECT_EQ(cli({"css", "preview", "墨香.css"}).out, home() + "/css/test/0quibvelmo.htm\n");
    EXPECT_EQ(TempFolder::readFile(home() + "/css/test/test.css"), "body { margin: 0; }\r\n");
    ASSERT_EQ(cli({"css", "--yes", "delete", "墨香.css"}).exitCode, 0);
    EXPECT_FALSE(inHome("css/墨香.css"));

    ASSERT_EQ(cli({"effect", "add-category", "鼠标"}).exitCode, 0);
    EXPECT_TRUE(fs::is_directory(home() + "/code/鼠标/test"));
    const std::string snippet = dir_.write("star.js", "<script>\nvar star = 1;\n</script>\n");
    ASSERT_EQ(cli({"effect", "import", "鼠标", snippet, "星星"}).exitCode, 0);
    EXPECT_EQ(cli({"effect", "list", "鼠标"}).out, "星星\n");
    EXPECT_NE(cli({"effect", "list"}).out.find("鼠标/星星\n"), std::string::npos);
    EXPECT_EQ(cli({"effect", "preview", "鼠标", "星星"}).out, home() + "/code/鼠标/test/0quibvelmo.htm\n");
    ASSERT_EQ(cli({"effect", "delete-category", "鼠标", "--yes"}).exitCode, 0);
    EXPECT_FALSE(inHome("code/鼠标"));
}

TEST_F(LibraryCli, BadRequestsFailAndChangeNothing) {
    const std::string blank = dir_.write("blank.css", "   \n");
    const std::string twoParts = dir_.write("two.html", "a[QuibVelmo]b");
    const std::vector<std::pair<std::vector<std::string>, int>> bad = {
        {{"template"}, 2},
        {{"template", "launch"}, 2},
        {{"template", "show"}, 2},
        {{"template", "--colour", "list"}, 2},
        {{"template", "show", "没有这个"}, 1},
        {{"template", "save", "新模板", twoParts}, 1},
        {{"template", "save", "新模板", dir_ / "missing.html"}, 1},
        {{"template", "save", "甲", dir_.write("ok.html", "a[QuibVelmo]b[QuibVelmo]c")}, 1},
        {{"template", "rename", "没有这个", "别的"}, 1},
        {{"template", "delete", "../../cfg/cfg13", "--yes"}, 1},
        {{"css", "save", "空的.css", blank}, 1},
        {{"css", "delete", "没有.css", "--yes"}, 1},
        {{"css", "save", "../外面.css", dir_.write("ok.css", "a{}")}, 1},
        {{"effect", "list", "没有这个类别"}, 1},
        {{"effect", "delete-category", "..", "--yes"}, 1},
        {{"effect", "save", "阅读辅助"}, 2},
        // Names that are not UTF-8 text (here code page 936 bytes) could never be chosen again.
        {{"template", "save", "\xCE\xD2\xB5\xC4", dir_.write("three.html", "a[QuibVelmo]b[QuibVelmo]c")}, 1},
        {{"template", "rename", "经典书卷", "\xCE\xD2\xB5\xC4"}, 1},
        {{"css", "save", "\xCE\xD2.css", dir_.write("ok.css", "a{}")}, 1},
        {{"css", "import", dir_.write("ok.css", "a{}"), "\xFF.css"}, 1},
        {{"effect", "add-category", "\xCE\xD2"}, 1},
    };
    for (const auto& [args, status] : bad) {
        const test::ProgramRun run = cli(args);
        EXPECT_EQ(run.exitCode, status) << args.back() << "\n" << run.err;
        EXPECT_NE(run.err.find("error:"), std::string::npos) << args.back();
    }
    EXPECT_TRUE(inHome("cfg/cfg13"));
    EXPECT_EQ(cli({"template", "list"}).out.find("新模板"), std::string::npos);
    EXPECT_FALSE(inHome("外面.css"));
    EXPECT_TRUE(inHome("template/Text/经典书卷"));
    for (const char* folder : {"template/Text", "css", "code"})
        for (const auto& entry : fs::directory_iterator(home() + "/" + folder))
            EXPECT_TRUE(isValidUtf8(entry.path().filename().string())) << entry.path();
}

}  // namespace
}  // namespace velmo
