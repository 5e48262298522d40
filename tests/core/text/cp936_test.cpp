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

// Characters whose encoded form is longer than their UTF-8 (references, the four-byte form of an
// invalid byte's replacement) repeated until they outgrow any fixed slack, with ASCII runs after them.
TEST(Cp936, EncodingMakesRoomForEveryExpandingCharacter) {
    const struct {
        const char* what;
        std::string utf8;
        std::string references;  // page form
        std::string lossless;    // settings form
    } pieces[] = {
        {"no-break space", "Hello,\u00A0world. ", "Hello,&#160;world. ", "Hello,\x81\x30\x84\x32world. "},
        {"copyright", "\u00A9 Acme ", "&#169; Acme ", "\x81\x30\x84\x38 Acme "},
        {"emoji", "day \xF0\x9F\x8E\x89\xF0\x9F\x8E\x82!", "day &#127881;&#127874;!",
         "day \x94\x39\xBD\x35\x94\x39\xBC\x38!"},
        {"invalid byte", "caf\xE9 ", "caf&#65533; ", "caf\x84\x31\xA4\x37 "},
        {"Korean", "\xEC\x95\x88\xEB\x85\x95 ", "&#50504;&#45397; ", "\x83\x32\xE0\x37\x82\x38\xDA\x30 "},
    };
    for (const auto& p : pieces) {
        std::string text, references, lossless;
        for (int i = 0; i < 64; ++i) text += p.utf8, references += p.references, lossless += p.lossless;
        const std::string tail = "and a long plain ASCII tail after them";
        EXPECT_EQ(utf8ToGbkWithReferences(text + tail), references + tail) << p.what;
        EXPECT_EQ(utf8ToCp936(text + tail), lossless + tail) << p.what;
    }
}

TEST(Cp936, TheSixCodesBeyondTheBasicPlaneRoundTrip) {
    const struct {
        const char* gbk;
        char32_t cp;
    } cases[] = {{"\xFE\x51", 0x20087}, {"\xFE\x52", 0x20089}, {"\xFE\x53", 0x200CC},
                 {"\xFE\x6C", 0x215D7}, {"\xFE\x76", 0x2298F}, {"\xFE\x91", 0x241FE}};
    for (const auto& c : cases) {
        std::string utf8;
        appendUtf8(utf8, c.cp);
        EXPECT_EQ(cp936ToUtf8(c.gbk), utf8) << c.gbk;
        EXPECT_EQ(utf8ToCp936(utf8), c.gbk) << c.gbk;
        EXPECT_EQ(utf8ToGbkWithReferences(utf8), c.gbk) << c.gbk;
        EXPECT_TRUE(isDoubleByteInCp936(c.cp));
    }
}

TEST(Cp936, KeptBytesRoundTripWhereReplacementsWouldNot) {
    const std::string bytes = "\xD6\xD0\xFF\x81 x\x80\xFE\x51\x81\x30zz\xE9";
    EXPECT_EQ(utf8ToCp936KeepingBytes(cp936ToUtf8KeepingBytes(bytes)), bytes);
    EXPECT_EQ(utf8ToCp936KeepingBytes("中\xEF\xBF\xBD"), "\xD6\xD0\x84\x31\xA4\x37");  // a real U+FFFD stays one
    const std::string utf8 = "a\xFF\xE4\xB8\xAD\xC0\xAF\xED\xA0\x80";  // stray, valid, overlong, surrogate
    EXPECT_EQ(restoreKeptBytes(utf8KeepingBytes(utf8)), utf8);
    EXPECT_TRUE(isValidUtf8(toValidUtf8(utf8)));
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
