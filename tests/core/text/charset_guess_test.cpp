#include "text/charset_guess.h"

#include <gtest/gtest.h>

#include "text/cp936.h"
#include "text/text_files.h"
#include "text/utf8.h"

namespace velmo {
namespace {

// Chinese words and sentences whose GBK bytes are valid UTF-8 as well; each must read as code page 936
// from its GBK bytes and as UTF-8 from its UTF-8 bytes.
TEST(CharsetGuess, ChineseReadsRightFromEitherEncoding) {
    const char* texts[] = {
        "目录", "通知", "系统", "一直", "学习 Python 3", "git目录", "小写", "路", "录", "为", "时", "选",
        "第一章 春眠", "使用说明", "默认设置", "确定", "签名证书", "只读状态", "删除",
        "这是一个很长的句子，用来确认长文本也一样。\r\n第二行：通知大家，系统默认。",
    };
    for (const char* text : texts) {
        const std::string gbk = utf8ToCp936(text);
        EXPECT_FALSE(readsAsUtf8(gbk)) << text;
        EXPECT_EQ(decodeText(gbk, TextEncoding::DetectUtf8), text);
        EXPECT_TRUE(readsAsUtf8(text)) << text;
        EXPECT_EQ(decodeText(text, TextEncoding::DetectUtf8), text);
    }
}

// UTF-8 texts of other languages that are valid code page 936 too stay UTF-8.
TEST(CharsetGuess, OtherLanguagesInUtf8StayUtf8) {
    const char* texts[] = {
        "café", "résumé", "Agadès", "A Coruña", "Größe", "naïve", "Žádná shoda", "Şubat",
        "Абиджан", "Американское Самоа", "Αλεξάνδρεια", "關島", "広島", "안녕하세요", "Copyright © 2007",
        "«unwrap»", "Hello,\u00A0world.", "Great day 🎉🎂 with friends 😀👍", "中文 English 混合",
    };
    for (const char* text : texts) {
        EXPECT_TRUE(readsAsUtf8(text)) << text;
        EXPECT_EQ(decodeText(text, TextEncoding::DetectUtf8), text);
    }
}

TEST(CharsetGuess, ValidityAndTheByteOrderMarkDecideFirst) {
    EXPECT_TRUE(readsAsUtf8("plain ASCII"));
    EXPECT_TRUE(readsAsUtf8(""));
    EXPECT_TRUE(readsAsUtf8("\xEF\xBB\xBF" "\xC4\xBF\xC2\xBC"));  // a mark makes even 目录's bytes UTF-8
    EXPECT_FALSE(readsAsUtf8("\xD6\xD0\xCE\xC4"));                 // 中文 in GBK is no UTF-8
    EXPECT_FALSE(readsAsUtf8("\xE4\xB8\xAD\xFF"));                 // not UTF-8: code page 936 keeps the rest
    EXPECT_EQ(decodeText("\xEF\xBB\xBF" "a\xFF", TextEncoding::DetectUtf8), "a\xEF\xBF\xBD");
}

// A long text is judged on its start, and the judgment holds for the whole of it.
TEST(CharsetGuess, LongTextsAreJudgedOnTheirStart) {
    std::string gbk;
    while (gbk.size() < 200 * 1024) gbk += utf8ToCp936("目录 通知 系统\r\n");
    EXPECT_FALSE(readsAsUtf8(gbk));
    std::string utf8;
    while (utf8.size() < 200 * 1024) utf8 += "Größe café résumé\r\n";
    EXPECT_TRUE(readsAsUtf8(utf8));
}

TEST(Cp936, ValidityFollowsTheDecoder) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"abc", true}, {"\xD6\xD0", true}, {"\x80", true}, {"\x95\x32\x82\x36", true},
        {"\xFE\x51", true}, {"\xD6", false}, {"\xFF", false}, {"\x81\x30", false}, {"\xD6\x7F", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidCp936(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(cp936ToUtf8(c.bytes).find("\xEF\xBF\xBD") == std::string::npos, c.valid) << c.bytes;
    }
}

}  // namespace
}  // namespace velmo
