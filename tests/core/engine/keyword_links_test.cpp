#include "engine/keyword_links.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

std::string link(const std::string& target, const std::string& keyword) {
    return "<a href=\"" + target + "\">" + keyword + "</a>";
}

TEST(KeywordLinks, TablePairsLinesAndSkipsEmptyKeywords) {
    const auto table = buildKeywordTable({"甲", "", "丙"}, {"a.htm", "b.htm"});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].anchor, "<a href=\"a.htm\">甲</a>");

    std::vector<std::string> ten, targets;
    for (int i = 0; i < 12; ++i) ten.push_back("k" + std::string(1, static_cast<char>('a' + i))), targets.push_back("t");
    EXPECT_EQ(buildKeywordTable(ten, targets).size(), 10u);
}

// Every cased letter code page 936 holds matches its other case; the anchor shows the keyword as the
// table has it.
TEST(KeywordLinks, CaseIgnoredAnchorKeepsTheStoredKeyword) {
    const struct {
        std::string keyword, text, linked;
    } cases[] = {
        {"velmo", "Velmo and VELMO", link("t", "velmo") + " and " + link("t", "velmo")},
        {"σοφία", "ΣΟΦίΑ", link("t", "σοφία")},  // accented ί has no capital in code page 936: kept as is
        {"ΠΡΩΤΟ", "πρωτο|Πρωτο", link("t", "ΠΡΩΤΟ") + "|" + link("t", "ΠΡΩΤΟ")},
        {"Ёлка", "ёЛКА и ЕЛКА", link("t", "Ёлка") + " и ЕЛКА"},  // Е is another letter than Ё
        {"ｖｅｌｍｏ", "ＶＥＬＭＯ velmo", link("t", "ｖｅｌｍｏ") + " velmo"},
        {"第Ⅳ章", "第ⅳ章", link("t", "第Ⅳ章")},
        {"σ", "ς", "ς"},  // final sigma has no capital of its own
    };
    for (const auto& c : cases)
        EXPECT_EQ(applyKeywordLinks(c.text, buildKeywordTable({c.keyword}, {"t"})), c.linked) << c.keyword;
}

// Links go into plain text only: a tag, or the text of any anchor, stays as it is.
TEST(KeywordLinks, TagsAndAnchorsStayAsTheyAre) {
    const auto table = buildKeywordTable({"b"}, {"t"});
    const struct {
        const char* what;
        std::string text, linked;
    } cases[] = {
        {"tag name", "<b>b</b>", "<b>" + link("t", "b") + "</b>"},
        {"attribute value", "<img alt=\"b\" src=b.png>b", "<img alt=\"b\" src=b.png>" + link("t", "b")},
        {"quoted > in a tag", "<img alt='a>b'>", "<img alt='a>b'>"},
        {"anchor of the source", "<A HREF=x>a b c</A> b", "<A HREF=x>a b c</A> " + link("t", "b")},
        {"comment, script and style", "<!-- b --><script>b</script><style>b{}</style>",
         "<!-- b --><script>b</script><style>b{}</style>"},
        {"a literal <", "a < b", "a < " + link("t", "b")},
    };
    for (const auto& c : cases) EXPECT_EQ(applyKeywordLinks(c.text, table), c.linked) << c.what;
}

// One keyword after the other, but never into an anchor one before wrote: neither into its markup nor
// into its text.
TEST(KeywordLinks, LaterKeywordsStayOutOfEarlierAnchors) {
    EXPECT_EQ(applyKeywordLinks("天", buildKeywordTable({"天", "href"}, {"sky.htm", "x"})), link("sky.htm", "天"));
    EXPECT_EQ(applyKeywordLinks("天空和天", buildKeywordTable({"天空", "天"}, {"a", "b"})),
              link("a", "天空") + "和" + link("b", "天"));
    // An anchor that address recognition wrote holds the keyword too.
    const std::string address = "<a href=\"http://velmo.cn\">http://velmo.cn</a>";
    EXPECT_EQ(applyKeywordLinks(address + " velmo", buildKeywordTable({"velmo"}, {"v"})),
              address + " " + link("v", "velmo"));
}

// The keyword stands in the title and in the keywords and description meta data; only the body gets
// links, whether or not the page writes <BODY>.
TEST(KeywordLinks, HeadStaysBodyGetsLinks) {
    const auto table = buildKeywordTable({"书铺"}, {"shop.htm"});
    const std::string head =
        "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=gb2312\"><TITLE>书铺</TITLE>\r\n"
        "<META name=\"keywords\" content=\"书铺\">\r\n<META name=\"description\" content=\"书铺\">";
    const struct {
        const char* what;
        std::string rest, linkedRest;
    } cases[] = {
        {"style sheet page", "\r\n<LINK HREF=style.css rel=stylesheet></HEAD><BODY><STRONG>书铺</STRONG>书铺</BODY>",
         "\r\n<LINK HREF=style.css rel=stylesheet></HEAD><BODY><STRONG>" + link("shop.htm", "书铺") + "</STRONG>" +
             link("shop.htm", "书铺") + "</BODY>"},
        {"script in the head", "<script>var s='书铺';</script></HEAD><BODY>书铺",
         "<script>var s='书铺';</script></HEAD><BODY>" + link("shop.htm", "书铺")},
        {"template without <BODY>", "<TABLE><TR><TD>书铺</TD></TR></TABLE>",
         "<TABLE><TR><TD>" + link("shop.htm", "书铺") + "</TD></TR></TABLE>"},
        {"template starting with text", "\r\n书铺", "\r\n" + link("shop.htm", "书铺")},
    };
    for (const auto& c : cases) EXPECT_EQ(applyKeywordLinks(head + c.rest, table), head + c.linkedRest) << c.what;
}

}  // namespace
}  // namespace velmo
