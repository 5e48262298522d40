#include "engine/navigation.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

RunFiles filesNamed(std::initializer_list<const char*> bases) {
    std::vector<std::string> paths;
    for (const char* b : bases) paths.push_back(std::string("/src/") + b + ".txt");
    return makeRunFiles(paths);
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

TEST(Navigation, NamesAreLinksAndTitlesAreText) {
    const RunFiles files = filesNamed({"first", "quote'and\"#1?%& x\\y:z"});
    const std::string encoded = "quote%27and%22%231%3F%25%26%20x%5Cy%3Az.htm";
    EXPECT_EQ(navigationLine(files, 0, PageKind::Text),
              "<A href='0quibvelmo.htm'>目录</A>&nbsp;&nbsp;&nbsp;<A href=\"" + encoded + "\">下一项</A><BR><BR>");
    EXPECT_EQ(indexLinks(files, {"a < b & c", "AT&amp;T \"x\""}, 5),
              "<a href =\"first.htm\">a &lt; b &amp; c</a>&nbsp;&nbsp;&nbsp;<a href =\"" + encoded +
                  "\">AT&amp;T &quot;x&quot;</a>&nbsp;&nbsp;&nbsp;");
}

TEST(RunFiles, Order) {
    EXPECT_EQ(cssPageOrder(5), (std::vector<std::size_t>{0, 4, 1, 2, 3}));
    EXPECT_EQ(cssPageOrder(1), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(cssPageOrder(0).empty());
}

// Every source of a run gets a page name of its own that a link can name and a person can read.
TEST(RunFiles, PageNames) {
    const struct {
        std::string path, base, copyName;
        bool renamed;
    } cases[] = {
        {"/p/photo.jpeg", "photo", "photojpeg", false},
        {"/p/a.jpg", "a", "a.jpg", false},
        {"/p/影片.swf", "影片", "影片.swf", false},
        {"/p.d/README", "README", "README", false},       // no base name: the whole name
        {"/p/LICENSE", "LICENSE", "LICENSE", false},
        {"/p/.bashrc", "bashrc", "bashrc", false},         // never a hidden page
        {"/a/ch1.txt", "ch1", "ch1.txt", false},
        {"/b/ch1.txt", "ch1 (2)", "ch1 (2).txt", true},    // same name in another folder
        {"/b/CH1.htm", "CH1 (3)", "CH1 (3).htm", true},    // letter case ignored, as viewers do
        {"/c/0quibvelmo.txt", "0quibvelmo (2)", "0quibvelmo (2).txt", true},  // the index page's name is taken
        {"/g/\xB5\xDA\xD2\xBB\xD5\xC2.txt", "第一章", "第一章.txt", false},  // GBK bytes from a Windows archive
        {"/g/\xC4\xBF\xC2\xBC.txt", "目录", "目录.txt", false},                 // GBK that is valid UTF-8 too
        {"/l/caf\xE9 r\xE9sum\xE9 1.txt", "café résumé 1", "café résumé 1.txt", false},  // Latin-1 bytes
        {"/e/red\x1B[1m\x07.txt", "red[1m", "red[1m.txt", false},               // control characters dropped
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) paths.push_back(c.path);
    std::vector<std::string> renamed;
    const RunFiles files = makeRunFiles(paths, &renamed);
    ASSERT_EQ(files.size(), std::size(cases));
    std::size_t renames = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].path, cases[i].path);
        EXPECT_EQ(files[i].base, cases[i].base) << cases[i].path;
        EXPECT_EQ(files[i].copyName, cases[i].copyName) << cases[i].path;
        if (cases[i].renamed) {
            ASSERT_LT(renames, renamed.size());
            EXPECT_EQ(renamed[renames++], cases[i].path + " -> " + cases[i].base + ".htm");
        }
    }
    EXPECT_EQ(renames, renamed.size());
}

}  // namespace
}  // namespace velmo
