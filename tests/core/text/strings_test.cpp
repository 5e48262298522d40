#include "text/strings.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(Strings, FindIgnoringCase) {
    const struct {
        std::string_view haystack, needle;
        std::size_t from, found;
    } cases[] = {
        {"Hello World", "world", 0, 6},  {"Hello World", "WORLD", 7, std::string::npos},
        {"xEXAMPLE example", "Example", 0, 1}, {"abc", "abcd", 0, std::string::npos},
        {"网页标题网页", "网页", 1, 12},       {"1a 1A", "1a", 1, 3},
        {"eeeeeeeeeeeeeeeX", "eX", 0, 14},     {"", "", 0, 0},
        // Cased letters beyond ASCII; the two spellings of the first one may start with different bytes.
        {"ΑΒΓ αβγ", "αβγ", 1, 7},              {"ΠΡΩΤΟ", "πρωτο", 0, 0},
        {"Москва МОСКВА", "москва", 1, 13},    {"xЁЛКА", "ёлка", 0, 1},
        {"ＡＢＣ", "ａｂｃ", 0, 0},              {"Ⅻ章", "ⅻ章", 0, 0},
        {"ς", "Σ", 0, std::string::npos},     {"ABC", "ＡＢＣ", 0, std::string::npos},
        // Bytes that are not UTF-8 compare as they are, and a sequence cut off by the end is read no further.
        {"ab\xD0", "B\xD0", 0, 1},            {"x\xCE", "\xCE\xA3", 0, std::string::npos},
        {"\xCE\xA3\xCE", "σ\xCE", 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(findIgnoreCase(c.haystack, c.needle, c.from), c.found) << c.haystack << " / " << c.needle;
}

// Every upper-case letter code page 936 holds folds to its lower-case form, and nothing else changes.
TEST(Strings, FoldCaseCoversEveryCasedLetterOfCodePage936) {
    const struct {
        std::string upper, lower;
    } alphabets[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
        {"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ", "αβγδεζηθικλμνξοπρστυφχψω"},
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
        {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ", "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"},
        {"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ", "ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹⅺⅻ"},
    };
    for (const auto& a : alphabets) {
        EXPECT_EQ(foldCase(a.upper), a.lower);
        EXPECT_EQ(foldCase(a.lower), a.lower);
        EXPECT_TRUE(equalsIgnoreCase(a.upper, a.lower)) << a.upper;
    }
    const std::string untouched = "中文 ς ā ü 1@[ \xCE \xD0\x7F \xEF\xBC";
    EXPECT_EQ(foldCase(untouched), untouched);
    EXPECT_FALSE(equalsIgnoreCase("Ａ", "A"));
    EXPECT_TRUE(equalsIgnoreCase("\xCE" "Σ", "\xCE" "σ"));  // a stray lead byte does not swallow the letter
    EXPECT_TRUE(startsWithIgnoreCase("ΣΟΦΙΑ", "σο"));
}

TEST(Strings, ReplaceAllIgnoringCase) {
    EXPECT_EQ(replaceAllIgnoreCase("Velmo velmo VELMO vel", "velmo", "V"), "V V V vel");
    EXPECT_EQ(replaceAllIgnoreCase("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(replaceAllIgnoreCase("Да да ДА дан", "да", "x"), "x x x xн");
    EXPECT_EQ(replaceAllIgnoreCaseFrom("Ab|ab|AB", 3, "ab", "x"), "Ab|x|x");
    EXPECT_EQ(replaceAllIgnoreCaseFrom("Ab|ab", 0, "zz", "x"), std::nullopt);
    EXPECT_EQ(replaceAll("a.b.c", ".", "::"), "a::b::c");
}

TEST(Strings, TrimAndNumbers) {
    EXPECT_EQ(trimSpaces("  \tx \t  "), "\tx \t");
    long long v = 0;
    EXPECT_TRUE(parseLeadingInteger(" 42abc", v));
    EXPECT_EQ(v, 42);
    EXPECT_FALSE(parseLeadingInteger("abc", v));
    EXPECT_EQ(splitAll("a?b??c", "?"), (std::vector<std::string>{"a", "b", "", "c"}));
}

}  // namespace
}  // namespace velmo
