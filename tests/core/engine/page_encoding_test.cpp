#include "engine/page_encoding.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(PageEncoding, WrittenInTheDeclaredSet) {
    const std::string text = "中文 \xF0\x9F\x98\x80 é";
    const struct {
        const char* charset;
        std::string bytes;
    } cases[] = {
        {"gb2312", "\xD6\xD0\xCE\xC4 &#128512; \xA8\xA6"},
        {"GBK", "\xD6\xD0\xCE\xC4 &#128512; \xA8\xA6"},
        {"gb18030", "\xD6\xD0\xCE\xC4 \x94\x39\xFC\x36 \xA8\xA6"},
        {"utf-8", text},
        {"big5", "\xA4\xA4\xA4\xE5 &#128512; &#233;"},
        {"iso-8859-1", "&#20013;&#25991; &#128512; \xE9"},
        {"no-such-charset", "\xD6\xD0\xCE\xC4 &#128512; \xA8\xA6"},
    };
    for (const auto& c : cases) EXPECT_EQ(encodePage(text, c.charset), c.bytes) << c.charset;
}

// A converter that writes a near character for one its set lacks (EUC-KR writes "₩" as the full-width
// won sign) would change the text: such a character is written as its reference instead.
TEST(PageEncoding, OnlyCharactersThatReadBackTheSameAreWrittenAsBytes) {
    EXPECT_EQ(encodePage("\u20A9 \uFFE6 a", "euc-kr"), "&#8361; \xA3\xDC a");
}

}  // namespace
}  // namespace velmo
