#include "engine/link_recognition.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/sequential_replace.h"

namespace velmo {
namespace {

std::string a(const std::string& u) { return "<a href=\"" + u + "\">" + u + "</a>"; }

TEST(RecgUrl, RecognisedAddresses) {
    const std::string long301 = "http://x.com/" + std::string(300, 'z');
    const struct {
        const char* what;
        std::string text;
        std::string result;
    } cases[] = {
        {"space ends it", "see http://a.com/x and more", "see " + a("http://a.com/x") + " and more"},
        {"Chinese ends it", "网址http://a.com/路径", "网址" + a("http://a.com/") + "路径"},
        {"quote ends it", "<img src=\"http://a.com/p.png\">", "<img src=\"" + a("http://a.com/p.png") + "\">"},
        {"twice, then another",
         "x http://a.com y http://a.com z http://b.com",
         "x " + a("http://a.com") + " y " + a("http://a.com") + " z " + a("http://b.com")},
        {"capitals kept", "Go HTTP://A.COM/X now", "Go " + a("HTTP://A.COM/X") + " now"},
        {"www inside http is one address", "at http://www.a.com/ ok", "at " + a("http://www.a.com/") + " ok"},
        {"ftp", "get ftp://f.net/file.zip<BR>", "get " + a("ftp://f.net/file.zip") + "<BR>"},
        {"www without scheme", "see the www.abc.org/x page", "see the " + a("www.abc.org/x") + " page"},
        {"three characters after www. are not tested", "see the www. 网x y", "see the " + a("www. 网x") + " y"},
        {"www at the very start is not one", "www.a.com is here", "www.a.com is here"},
        {"short text", "http://a", "http://a"},
        {"no address", "nothing to see here at all", "nothing to see here at all"},
        {"longer than 300 characters", "go " + long301 + " end", "go " + long301 + " end"},
        {"euro is a single byte and does not end it", "pay http://a.com/€5 now", "pay " + a("http://a.com/€5") + " now"},
    };
    for (const auto& c : cases) EXPECT_EQ(RecgUrl(c.text), c.result) << c.what;
}

TEST(RecgUrl, CheckItComparesTrimmedAndIgnoringCase) {
    EXPECT_TRUE(CheckIt({"http://A.com"}, " http://a.COM "));
    EXPECT_FALSE(CheckIt({"http://a.com"}, "http://a.co"));
}

TEST(RecgUrl, AddressesInPassOrder) {
    EXPECT_EQ(findAddresses("address: www.c.org 2 ftp://b.net 3 http://a.com 4 HTTP://a.com"),
              (std::vector<std::string>{"http://a.com", "ftp://b.net", "www.c.org"}));
}

TEST(RecgUrl, LateNonAddressWwwDoesNotStopTheScan) {
    // A www. that belongs to an http address far into the text must not hide a later standalone one.
    std::string text(5000, 'x');
    text += " http://www.a.com/ then www.b.com/ end";
    EXPECT_EQ(findAddresses(text), (std::vector<std::string>{"http://www.a.com/", "www.b.com/"}));
}

// The fast replacement must give exactly what replacing one address after another gives, including
// addresses inside earlier anchors and overlapping occurrences.
TEST(SequentialReplace, EqualsOneAfterAnother) {
    const std::vector<std::string> pieces = {"http://a.com", "/x", "http://a.com/x", "www.a.com", "ftp://f",
                                             "http://",      " ",  "\"",             "中",        "a.com",
                                             "www.",         "x",  "http://a.http://a.com", "<", ">"};
    std::mt19937 rng(20261213);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < length; ++i) text += pieces[rng() % pieces.size()];
        const std::vector<std::string> addresses = findAddresses(text);
        std::vector<Replacement> replacements;
        for (const std::string& u : addresses) replacements.push_back({u, a(u)});
        ASSERT_EQ(anchorAddresses(text, addresses), replaceSequentiallyNaive(text, replacements)) << text;
    }
}

}  // namespace
}  // namespace velmo
