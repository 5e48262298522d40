#include "text/text_lines.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(TextLines, EveryKindOfLineEnd) {
    const struct {
        std::string text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

TEST(TextLines, RejoinPutsTheSuffixAfterEveryLine) {
    EXPECT_EQ(rejoinLines("a\nb\r\n\r\nc", "<BR>"), "a<BR>b<BR><BR>c<BR>");
    EXPECT_EQ(rejoinLines("a\rb", "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(rejoinLines("x\r\ny\r\n", ""), "xy");
}

}  // namespace
}  // namespace velmo
