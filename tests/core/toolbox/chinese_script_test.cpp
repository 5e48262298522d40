#include "toolbox/chinese_script.h"

#include <gtest/gtest.h>

#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::RecordingFrontend;
using test::TempFolder;

TEST(ChineseScript, OneCharacterForOne) {
    using namespace std::string_literals;
    struct Case {
        std::string simplified, traditional;
    };
    const Case cases[] = {
        {"简体中文，干部后面发展", "簡體中文，幹部後面發展"},
        {"plain ASCII 123", "plain ASCII 123"},
        {"发\0发"s, "發\0發"s},  // a NUL byte does not end the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToTraditional(c.simplified).value(), c.traditional) << c.simplified;
        EXPECT_EQ(ToSimplified(c.traditional).value(), c.simplified) << c.traditional;
    }
    // 鲃's traditional form 䰾 is not in code page 936, so it stays; text beyond it still converts.
    EXPECT_EQ(ToTraditional("鲃鱼汤").value(), "鲃魚湯");
    // Characters beyond code page 936 pass through untouched.
    EXPECT_EQ(ToTraditional("𠀀简").value(), "𠀀簡");
}

TEST(ChineseScript, FilesKeepTheirEncodingAndGainTheClosingLineEnd) {
    struct Case {
        std::string in, out;
        ScriptDirection direction;
    };
    const Case cases[] = {
        // Code page 936: byte pair for byte pair, lines normalised to CR LF, one CR LF appended.
        {utf8ToCp936("简体\n中文"), utf8ToCp936("簡體\r\n中文\r\n\r\n"), ScriptDirection::ToTraditional},
        {utf8ToCp936("鲃鱼"), utf8ToCp936("鲃魚\r\n\r\n"), ScriptDirection::ToTraditional},
        {"ascii only\r\n", "ascii only\r\n\r\n", ScriptDirection::ToTraditional},
        {"\x81\x30\xd2\x31\xff" + utf8ToCp936("发"), "\x81\x30\xd2\x31\xff" + utf8ToCp936("發") + "\r\n\r\n",
         ScriptDirection::ToTraditional},  // a four-byte code and a stray byte stay as they are
        // UTF-8 can hold every character, so 鲃 becomes 䰾 there.
        {"\xEF\xBB\xBF鲃鱼", "\xEF\xBB\xBF䰾魚\r\n\r\n", ScriptDirection::ToTraditional},
        {"簡體中文\r\n", "简体中文\r\n\r\n", ScriptDirection::ToSimplified},
    };
    for (const Case& c : cases) EXPECT_EQ(convertScriptBytes(c.in, c.direction).value(), c.out) << c.in;
}

TEST(ChineseScript, BatchGoesOnPastFailuresAndClosesNamingThem) {
    TempFolder dir;
    const std::string text = dir.write("src/a.txt", utf8ToCp936("汉字"));
    RecordingFrontend fe;
    BatchReport report =
        runScriptBatch({{dir / "src/missing.txt", text}, dir / "src", ScriptDirection::ToTraditional}, fe);
    EXPECT_EQ(report.outputs, std::vector<std::string>{text});  // the source folder as save folder: replaced
    EXPECT_EQ(dir.read("src/a.txt"), utf8ToCp936("漢字\r\n\r\n"));
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_FALSE(report.failures[0].shown);  // its reason is the command line's to print
    EXPECT_EQ(fe.messages,
              std::vector<std::string>{"处理结束,但有 1 个文件未能处理:\r\n\r\n" + (dir / "src/missing.txt")});

    fe.clear();
    report = runScriptBatch({{text}, dir / "src", ScriptDirection::ToTraditional}, fe);
    EXPECT_TRUE(report.allWritten());
    EXPECT_TRUE(fe.messages.empty());  // a run that fully succeeded closes without a message

    report = runScriptBatch({{text}, dir / "out", std::nullopt}, fe);
    EXPECT_TRUE(report.outputs.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace
}  // namespace velmo
