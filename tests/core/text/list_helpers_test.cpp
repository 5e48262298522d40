#include "text/list_helpers.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(ListHelpers, SuffixPattern) {
    EXPECT_EQ(ApplySuffixPattern({"*.txt", "  *.htm  "}), "*.txt;*.htm");
    EXPECT_EQ(ApplySuffixPattern({"*.txt"}), "*.txt");
    EXPECT_EQ(ApplySuffixPattern({}), std::nullopt);

    const std::tuple<const char*, const char*, bool> matches[] = {
        {"a.TXT", "*.txt", true},       {"a.txt.bak", "*.txt", false}, {"b.htm", "*.txt;*.htm", true},
        {"photo.jpeg", "*.jp?g", true}, {"x", "*", true},              {"a.txt", "", false},
    };
    for (const auto& [name, pattern, expected] : matches)
        EXPECT_EQ(matchesSuffixPattern(name, pattern), expected) << name << " " << pattern;
}

TEST(ListHelpers, HexByteValue) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"FF", 255}, {"0A", 10}, {"00", 0}, {"7f", 7 * 16 + ('f' - 55)}, {"F", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(HexByteValue(text), value) << text;
}

TEST(ListHelpers, ListHasItemIgnoresCase) {
    const std::vector<std::string> items = {"C:/Pages/A.htm", "b.mht"};
    EXPECT_TRUE(ListHasItem("c:/pages/a.HTM", items));
    EXPECT_TRUE(ListHasItem("B.MHT", items));
    EXPECT_FALSE(ListHasItem("b.mh", items));
    EXPECT_FALSE(ListHasItem("x", {}));
}

}  // namespace
}  // namespace velmo
