#include "engine/keyword_links.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(KeywordLinks, TablePairsLinesAndSkipsEmptyKeywords) {
    const auto table = buildKeywordTable({"甲", "", "丙"}, {"a.htm", "b.htm"});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].anchor, "<a href=\"a.htm\">甲</a>");

    std::vector<std::string> ten, targets;
    for (int i = 0; i < 12; ++i) ten.push_back("k" + std::string(1, static_cast<char>('a' + i))), targets.push_back("t");
    EXPECT_EQ(buildKeywordTable(ten, targets).size(), 10u);
}

TEST(KeywordLinks, CaseIgnoredAnchorKeepsTheStoredKeyword) {
    const auto table = buildKeywordTable({"velmo"}, {"http://v.example/"});
    EXPECT_EQ(applyKeywordLinks("Velmo and VELMO", table),
              "<a href=\"http://v.example/\">velmo</a> and <a href=\"http://v.example/\">velmo</a>");
}

TEST(KeywordLinks, TitleStaysMetaAndBodyGetLinks) {
    const auto table = buildKeywordTable({"书铺"}, {"shop.htm"});
    const std::string page =
        "<HTML><TITLE>书铺</TITLE>\r\n<META name=\"description\" content=\"书铺\"><BODY>书铺</BODY>";
    EXPECT_EQ(applyKeywordLinksAfterTitle(page, table),
              "<HTML><TITLE>书铺</TITLE>\r\n<META name=\"description\" content=\"<a href=\"shop.htm\">书铺</a>\">"
              "<BODY><a href=\"shop.htm\">书铺</a></BODY>");
}

TEST(KeywordLinks, LaterKeywordsReachIntoEarlierAnchors) {
    const auto table = buildKeywordTable({"天", "href"}, {"sky.htm", "x"});
    EXPECT_EQ(applyKeywordLinks("天", table), "<a <a href=\"x\">href</a>=\"sky.htm\">天</a>");
}

}  // namespace
}  // namespace velmo
