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
    };
    for (const auto& c : cases) EXPECT_EQ(findIgnoreCase(c.haystack, c.needle, c.from), c.found) << c.haystack << " / " << c.needle;
}

TEST(Strings, ReplaceAllIgnoringCase) {
    EXPECT_EQ(replaceAllIgnoreCase("Velmo velmo VELMO vel", "velmo", "V"), "V V V vel");
    EXPECT_EQ(replaceAllIgnoreCase("aaaa", "aa", "b"), "bb");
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
