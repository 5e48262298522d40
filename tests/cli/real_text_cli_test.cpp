// Ordinary text as users have it: emoji, Korean, no-break spaces, Latin-1 bytes, GBK that is valid
// UTF-8 too, and file names in GBK and Latin-1 bytes. Every command that reads or writes text takes
// it whole; the sanitizer build runs these too.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/settings_files.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;

class RealText : public ::testing::Test {
protected:
    RealText() {
        std::string emoji, nbsp = "Chapter 1\r\n", korean;
        for (int i = 0; i < 20; ++i) emoji += "Great day \xF0\x9F\x8E\x89\xF0\x9F\x8E\x82 with friends \xF0\x9F\x98\x80\xF0\x9F\x91\x8D\n";
        for (int i = 0; i < 8; ++i) nbsp += "Hello,\u00A0world. \r\n";
        for (int i = 0; i < 10; ++i) korean += "안녕하세요, 세계! 오늘은 좋은 날입니다.\n";
        sources_ = {
            dir_.write("in/emoji.txt", emoji),
            dir_.write("in/nbsp.txt", nbsp),
            dir_.write("in/한국어.txt", korean),
            dir_.write("in/caf\xE9 r\xE9sum\xE9 1.txt", "caf\xE9 cr\xE8me br\xFBl\xE9\r\n"),
            dir_.write("in/\xB5\xDA\xD2\xBB\xD5\xC2.txt", utf8ToCp936("第一章 开端\r\n从前有座山。\r\n")),
            dir_.write("in/short.txt", utf8ToCp936("目录\r\n通知\r\n")),
            dir_.write("in/utf8 中文.txt", "中文标题 © Acme Corp Ltd\r\n正文\r\n"),
        };
    }

    test::ProgramRun cli(std::vector<std::string> args) {
        return test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + (dir_ / "home"), "VELMO_OPEN_RESULT=0"});
    }
    std::vector<std::string> with(std::vector<std::string> args) const {
        args.insert(args.end(), sources_.begin(), sources_.end());
        return args;
    }
    std::string result(const std::string& name) const { return TempFolder::readFile(dir_ / ("out/VelmoResult/" + name)); }

    TempFolder dir_;
    std::vector<std::string> sources_;
};

TEST_F(RealText, ConvertWritesEveryPageWhole) {
    const test::ProgramRun run = cli(with({"convert", "--type", "text", "--save", dir_ / "out", "--quiet"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::pair<const char*, const char*> pages[] = {
        {"emoji.htm", "<TITLE>Great day &#127881;&#127874; with friends &#128512;&#128077;</TITLE>"},
        {"nbsp.htm", "Hello,&#160;world. <BR>"},
        {"한국어.htm", "<TITLE>&#50504;&#45397;"},
        {"café résumé 1.htm", "<TITLE>caf&#65533; cr"},  // Latin-1 text is neither UTF-8 nor code page 936
        {"第一章.htm", "<TITLE>\xB5\xDA\xD2\xBB\xD5\xC2 \xBF\xAA\xB6\xCB</TITLE>"},
        {"short.htm", "<TITLE>\xC4\xBF\xC2\xBC</TITLE>"},  // 目录, not Ŀ¼
        {"utf8 中文.htm", "<TITLE>\xD6\xD0\xCE\xC4\xB1\xEA\xCC\xE2 &#169; Acme Corp Ltd</TITLE>"},
    };
    for (const auto& [name, expected] : pages) {
        const std::string page = result(name);
        EXPECT_NE(page.find(expected), std::string::npos) << name << "\n" << page.substr(0, 300);
        EXPECT_EQ(page.find('\0'), std::string::npos) << name;
        EXPECT_EQ(page.substr(page.size() - 9), "</HTML>\r\n") << name;
    }
}

TEST_F(RealText, EbookOfChaptersWithSignsOutsideGbk) {
    std::vector<std::string> args = {"ebook", "--type", "text", "--title", "Acme © 书", "--save", dir_ / "book"};
    for (int i = 1; i <= 10; ++i)
        args.push_back(dir_.write("ch/c" + std::to_string(i) + ".txt", "Chapter " + std::to_string(i) + " © Acme Corp Ltd\r\nbody\r\n"));
    const test::ProgramRun run = cli(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(std::filesystem::file_size(dir_ / "book/VelmoResult.chm"), 1000u);
}

TEST_F(RealText, ReplaceAndScriptConversionKeepWhatTheyDoNotChange) {
    const std::string ff(40, '\xFF');
    const std::string page = dir_.write("pages/ff.htm", "<html>" + ff + "</html>");
    const std::string ascii = dir_.write("pages/ascii.htm", "<meta charset=gb2312>WORLD");
    test::ProgramRun run = cli({"replace", "--save", dir_ / "replaced", "--find", "world", "--with", "地球", page, ascii});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir_.read("replaced/ff.htm"), "<html>" + ff + "</html>\r\n\r\n");
    EXPECT_EQ(dir_.read("replaced/ascii.htm"), "<meta charset=gb2312>\xB5\xD8\xC7\xF2\r\n\r\n");

    run = cli(with({"s2t", "--save", dir_ / "traditional"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir_.read("traditional/short.txt"), utf8ToCp936("目錄\r\n通知\r\n\r\n"));
    EXPECT_EQ(dir_.read("traditional/nbsp.txt"), dir_.read("in/nbsp.txt") + "\r\n");
}

TEST_F(RealText, SettingsTakeLatin1ArgumentsAndSurviveAGarbledCharset) {
    std::string latin1 = "caf\xE9 \xA9 ", utf8 = "café © ";
    for (int i = 0; i < 24; ++i) latin1 += "\xE9", utf8 += "é";
    ASSERT_EQ(cli({"settings", "set", "AuthorLine", latin1}).exitCode, 0);
    const test::ProgramRun shown = cli({"settings"});
    EXPECT_NE(shown.out.find("AuthorLine=" + utf8 + "\n"), std::string::npos) << shown.out;

    dir_.write("home/" + std::string(settings_files::kMeta), "zz\x01\xFF\xFE garbage\"!!\r\n\r\n\r\n");
    const test::ProgramRun run = cli({"convert", "--type", "text", "--save", dir_ / "out", "--quiet", sources_[0]});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(result("emoji.htm").find("charset=gb2312\">"), std::string::npos);
}

}  // namespace
}  // namespace velmo
