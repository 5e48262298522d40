#include "engine/navigation.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

RunFiles filesNamed(std::initializer_list<const char*> bases) {
    RunFiles files;
    for (const char* b : bases) files.push_back({std::string("/src/") + b + ".txt", b});
    return files;
}

TEST(Navigation, LinesOfEveryPosition) {
    const RunFiles three = filesNamed({"a", "b", "c"});
    const std::string sp = "&nbsp;&nbsp;&nbsp;";
    const struct {
        std::size_t i;
        PageKind kind;
        std::string line;
    } cases[] = {
        {0, PageKind::Text, "<A href='0quibvelmo.htm'>目录</A>" + sp + "<A href=\"b.htm\">下一项</A><BR><BR>"},
        {0, PageKind::Picture, "<A href= 0quibvelmo.htm>目录</A>" + sp + "<A href=\"b.htm\">下一项</A><BR><BR>"},
        {1, PageKind::Text,
         "<a href=\"a.htm\">上一项</A>" + sp + "<A href=0quibvelmo.htm>目录</A>" + sp + "<A href=\"c.htm\">下一项</A><BR><BR>"},
        {2, PageKind::Picture, "<A href=\"b.htm\">上一项</A>" + sp + "<A href=0quibvelmo.htm>目录</A><BR><BR>"},
    };
    for (const auto& c : cases) EXPECT_EQ(navigationLine(three, c.i, c.kind), c.line) << c.i;
    EXPECT_EQ(navigationLine(filesNamed({"only"}), 0, PageKind::Text), "");
}

TEST(Navigation, IndexRows) {
    const RunFiles seven = filesNamed({"1", "2", "3", "4", "5", "6", "7"});
    std::vector<std::string> texts = {"一", "二", "三", "四", "五", "六", "七"};
    auto link = [](const char* b, const char* t, bool lastRow) {
        return std::string("<a href =\"") + b + ".htm\">" + t + (lastRow ? "</a>&nbsp;&nbsp;&nbsp;" : "</a> &nbsp;&nbsp;&nbsp;");
    };
    const std::string expected = link("1", "一", false) + link("2", "二", false) + link("3", "三", false) + "<br><br>" +
                                 link("4", "四", false) + link("5", "五", false) + link("6", "六", false) + "<br><br>" +
                                 link("7", "七", true);
    EXPECT_EQ(indexLinks(seven, texts, 3), expected);

    const RunFiles two = filesNamed({"x", "y"});
    EXPECT_EQ(indexLinks(two, {"X", "Y"}, 1), link("x", "X", false) + "<br><br>" + link("y", "Y", true));
    EXPECT_EQ(indexLinks(two, {"X", "Y"}, 5), link("x", "X", true) + link("y", "Y", true));
}

TEST(RunFiles, OrderAndCopyNames) {
    EXPECT_EQ(cssPageOrder(5), (std::vector<std::size_t>{0, 4, 1, 2, 3}));
    EXPECT_EQ(cssPageOrder(1), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(cssPageOrder(0).empty());
    const RunFiles files = makeRunFiles({"/p/photo.jpeg", "/p/a.jpg", "/p/影片.swf", "/p.d/noext"});
    EXPECT_EQ(copyName(files[0]), "photojpeg");
    EXPECT_EQ(copyName(files[1]), "a.jpg");
    EXPECT_EQ(copyName(files[2]), "影片.swf");
    EXPECT_EQ(files[3].base, "");
}

}  // namespace
}  // namespace velmo
