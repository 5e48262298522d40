#include "text/cp936.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace velmo {
namespace {

struct RoundTrip {
    const char* what;
    std::string utf8;
    std::string cp936;
};

TEST(Cp936, EncodesAndDecodesBothWays) {
    const RoundTrip cases[] = {
        {"ascii", "Hello, 1.3.4!\r\n", "Hello, 1.3.4!\r\n"},
        {"two-byte Chinese", "中文", "\xD6\xD0\xCE\xC4"},
        {"euro is the single byte 0x80", "€", "\x80"},
        {"user-defined area", "\xEE\x80\x80", "\xAA\xA1"},  // U+E000
        {"outside GBK takes the GB18030 four-byte form", "\xF0\xA0\x80\x80", "\x95\x32\x82\x36"},  // U+20000
        {"mixed", "第1章 a€b", "\xB5\xDA" "1\xD5\xC2 a\x80" "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCp936(c.utf8), c.cp936) << c.what;
        EXPECT_EQ(cp936ToUtf8(c.cp936), c.utf8) << c.what;
    }
}

TEST(Cp936, InvalidBytesBecomeReplacementsAndNothingAfterThemIsLost) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\xFF" "abc", fffd + "abc"},
        {"abc\x81", "abc" + fffd},                              // lead byte at the very end
        {"\x81 x\xD6\xD0", fffd + " x中"},                       // lead byte before an ASCII byte
        {"\x81\x30zz", fffd + "0zz"},                           // broken four-byte code
        {std::string("a\0b", 3), std::string("a\0b", 3)},       // NUL passes through
    };
    for (const auto& c : cases) EXPECT_EQ(cp936ToUtf8(c.bytes), c.utf8);
}

TEST(Cp936, PageEncodingWritesReferencesForWhatGbkCannotHold) {
    EXPECT_EQ(utf8ToGbkWithReferences("中\xF0\x9F\x98\x80!"), "\xD6\xD0&#128512;!");
    EXPECT_EQ(utf8ToGbkWithReferences("€"), "\x80");
}

TEST(Cp936, DoubleByteClassification) {
    EXPECT_TRUE(isDoubleByteInCp936(U'中'));
    EXPECT_TRUE(isDoubleByteInCp936(U'，'));
    EXPECT_FALSE(isDoubleByteInCp936(U'a'));
    EXPECT_FALSE(isDoubleByteInCp936(U'€'));
    EXPECT_FALSE(isDoubleByteInCp936(0x1F600));  // not in the code page at all
}

TEST(Utf8, StrictValidation) {
    EXPECT_TRUE(isValidUtf8("plain ascii"));
    EXPECT_TRUE(isValidUtf8("中文 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_FALSE(isValidUtf8("\xD6\xD0\xCE\xC4"));  // "中文" in GBK
    EXPECT_FALSE(isValidUtf8("abcdefgh\xE4\xB8"));  // cut short after an ASCII run
}

}  // namespace
}  // namespace velmo
