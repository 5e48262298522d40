#include <gtest/gtest.h>

#include "library/encoded_file.h"
#include "library/scrambler.h"
#include "library/template_text.h"
#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::RecordingFrontend;
using test::TempFolder;

TEST(Scrambler, GeneratorMatchesTheKnownReseedValue) {
    // Reseeding with -1 and taking one value gives 0.224007 (state 0x395886 of 2^24), the well-known
    // first value of that generator; the constructor discards exactly that value.
    EXPECT_EQ(Scrambler::fromSeedSum(1).state(), 0x395886u);
}

TEST(Scrambler, KeystreamIsBitExact) {
    // Golden bytes: the library key's keystream over the start of a template file.
    std::string data = "[QuibVelmo]\r\n";
    Scrambler s = Scrambler::fromKey("QuibVelmoTarnex2005!").value();
    s.apply(data);
    EXPECT_EQ(data, "\xec\xc5\x37\xfe\x88\xfd\x4e\xf9\x6e\x08\x7e\x68\xba");

    Scrambler a = Scrambler::fromKey("A").value();
    EXPECT_EQ(a.state(), 0x203471u);
}

TEST(Scrambler, KeysOutsideAsciiOverflow) {
    EXPECT_FALSE(Scrambler::fromKey("密码").ok());
    EXPECT_FALSE(Scrambler::fromKey("abc€").ok());
    EXPECT_TRUE(Scrambler::fromKey(std::string(362, '\x7f')).ok());
    EXPECT_FALSE(Scrambler::fromKey(std::string(363, '\x7f')).ok());  // the 32-bit sum overflows
}

TEST(EncodedFile, BlocksNeverChangeTheResult) {
    TempFolder dir;
    std::string plain;
    for (int i = 0; i < 3000; ++i) plain += "第" + std::to_string(i) + "行 line\r\n";  // > 3 read blocks
    ASSERT_GT(plain.size(), 3 * kReadBlockSize);
    const std::string bytes = utf8ToCp936(plain);
    dir.write("plain", bytes);
    RecordingFrontend fe;
    ASSERT_EQ(EncodeFile(dir / "plain", "key", dir / "enc", true, fe), EncodeOutcome::Done);
    EXPECT_EQ(dir.read("enc"), scrambleBytes(bytes, "key").value());
    EXPECT_EQ(ReadEncodeFile(dir / "enc", "key").value(), plain);

    ASSERT_EQ(EncodeFile(dir / "enc", "key", dir / "back", false, fe), EncodeOutcome::Done);
    EXPECT_EQ(dir.read("back"), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "enc"));  // keep-source off deletes the source
}

TEST(EncodedFile, EncodeChecksAndQuestions) {
    TempFolder dir;
    dir.write("src", "short");
    dir.write("dst", "a much longer old destination");
    RecordingFrontend fe;
    EXPECT_EQ(EncodeFile(dir / "missing", "k", dir / "x", true, fe), EncodeOutcome::Declined);
    EXPECT_EQ(EncodeFile(dir / "src", "k", "", true, fe), EncodeOutcome::Declined);
    EXPECT_EQ(EncodeFile(dir.path(), "k", dir / "x", true, fe), EncodeOutcome::Declined);  // a folder
    EXPECT_EQ(fe.messages, (std::vector<std::string>{"请确保 文件 存在！", "请确保 文件 存在！", "请确保 文件 存在！"}));

    fe.clear();
    fe.answers = {false};
    EXPECT_EQ(EncodeFile(dir / "src", "k", dir / "dst", true, fe), EncodeOutcome::Declined);
    EXPECT_EQ(fe.questions.at(0), "如下文件已存在！你要替换吗?\r\n\r\n" + (dir / "dst"));
    EXPECT_EQ(dir.read("dst"), "a much longer old destination");

    fe.clear();
    EXPECT_EQ(EncodeFile(dir / "src", "", dir / "new", true, fe), EncodeOutcome::Declined);
    EXPECT_EQ(fe.messages, std::vector<std::string>{"请输入密码！"});

    fe.clear();
    EXPECT_EQ(EncodeFile(dir / "src", "口令", dir / "new", false, fe), EncodeOutcome::Failed);
    EXPECT_EQ(fe.messages, std::vector<std::string>{"对不起,出错了.错误原因为:溢出"});
    EXPECT_FALSE(std::filesystem::exists(dir / "new"));
    EXPECT_TRUE(std::filesystem::exists(dir / "src"));

    fe.clear();
    fe.answers = {true};
    EXPECT_EQ(EncodeFile(dir / "src", "k", dir / "dst", true, fe), EncodeOutcome::Done);
    EXPECT_EQ(dir.read("dst").size(), 5u);  // nothing of the longer old file is left

    // Scrambling a file onto itself keeps it, keep-source or not.
    fe.answers = {true};
    EXPECT_EQ(EncodeFile(dir / "dst", "k", dir / "dst", false, fe), EncodeOutcome::Done);
    EXPECT_EQ(dir.read("dst"), "short");
}

TEST(TemplateText, SectionsAndTheTrailingLineEnd) {
    TempFolder dir;
    const TemplateSections t{"<link href=style.css>\r\n<body>", "</h1>", "</body>"};
    ASSERT_TRUE(writeTemplateFile(dir / "模板", t, "QuibVelmoTarnex2005!").ok());
    const TemplateSections back = readTemplateFile(dir / "模板", "QuibVelmoTarnex2005!").value();
    EXPECT_EQ(back.top, t.top);
    EXPECT_EQ(back.middle, t.middle);
    EXPECT_EQ(back.bottom, "</body>\r\n");  // saving again would add one more CR LF

    dir.write("empty", "");
    EXPECT_FALSE(readTemplateFile(dir / "empty", "k").ok());
    EXPECT_EQ(ReadEncodeFile(dir / "empty", "k").value(), "");
    EXPECT_FALSE(readTemplateFile(dir / "none", "k").ok());
    EXPECT_FALSE(readTemplateFile(dir / "模板", "wrong key").ok());  // garbage has no markers
    EXPECT_EQ(splitTemplateText("a[QuibVelmo]b[QuibVelmo]c[QuibVelmo]d").size(), 4u);
}

}  // namespace
}  // namespace velmo
