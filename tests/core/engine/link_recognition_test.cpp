#include "engine/link_recognition.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/linkable_text.h"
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
        {"quote ends it", "say \"http://a.com/x\" now", "say \"" + a("http://a.com/x") + "\" now"},
        {"twice, then another",
         "x http://a.com y http://a.com z http://b.com",
         "x " + a("http://a.com") + " y " + a("http://a.com") + " z " + a("http://b.com")},
        {"capitals kept", "Go HTTP://A.COM/X now", "Go " + a("HTTP://A.COM/X") + " now"},
        {"www inside http is one address", "at http://www.a.com/ ok", "at " + a("http://www.a.com/") + " ok"},
        {"www inside https is one address",
         "see https://www.debian.org/x ok",
         "see " + a("https://www.debian.org/x") + " ok"},
        {"https like http", "HTTPS://a.org/?q=1\r\nnext", a("HTTPS://a.org/?q=1") + "\r\nnext"},
        {"ftp", "get ftp://f.net/file.zip<BR>", "get " + a("ftp://f.net/file.zip") + "<BR>"},
        {"www without scheme", "see the www.abc.org/x page", "see the " + a("www.abc.org/x") + " page"},
        {"three characters after www. are not tested", "see the www. 网x y", "see the " + a("www. 网x") + " y"},
        {"www at the very start is not one", "www.a.com is here", "www.a.com is here"},
        {"short text", "http://a", "http://a"},
        {"no address", "nothing to see here at all", "nothing to see here at all"},
        {"longer than 300 characters", "go " + long301 + " end", "go " + long301 + " end"},
        {"euro is a single byte and does not end it", "pay http://a.com/€5 now", "pay " + a("http://a.com/€5") + " now"},
        {"a bare scheme is no address", "type http:// or https:// or ftp:// here",
         "type http:// or https:// or ftp:// here"},
        {"a bare scheme leaves the next address whole", "http:// then http://a.com",
         "http:// then " + a("http://a.com")},
        {"shorter address first", "http://a.com and http://a.com/x", a("http://a.com") + " and " + a("http://a.com/x")},
        {"longer address first", "http://a.com/x and http://a.com", a("http://a.com/x") + " and " + a("http://a.com")},
        {"an https address holding an http one",
         "go https://r.cn/?u=http://h.cn and http://h.cn",
         "go " + a("https://r.cn/?u=http://h.cn") + " and " + a("http://h.cn")},
        {"a literal < is text", "1 < http://a.com > 2", "1 < " + a("http://a.com") + " > 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(RecgUrl(c.text), c.result) << c.what;
}

// An address in a tag or in an anchor the text holds already stays as it is; the same address in the
// plain text around it is still linked.
TEST(RecgUrl, MarkupAndAnchorsStayAsTheyAre) {
    const struct {
        const char* what;
        std::string text;
        std::string result;
    } cases[] = {
        {"attribute value", "<img src=\"http://a.com/p.png\">", "<img src=\"http://a.com/p.png\">"},
        {"quoted > in a tag", "<img alt='1>0' src=http://a.com/p.png>", "<img alt='1>0' src=http://a.com/p.png>"},
        {"anchor of the source",
         "<A HREF=\"http://a.com\">http://a.com</A> http://a.com",
         "<A HREF=\"http://a.com\">http://a.com</A> " + a("http://a.com")},
        {"comment", "<!-- http://a.com --> x", "<!-- http://a.com --> x"},
        {"script", "<script>u='http://a.com';</script>", "<script>u='http://a.com';</script>"},
    };
    for (const auto& c : cases) EXPECT_EQ(RecgUrl(c.text), c.result) << c.what;
}

TEST(RecgUrl, CheckItComparesTrimmedAndIgnoringCase) {
    const struct {
        std::string listed, candidate;
        bool found;
    } cases[] = {
        {"http://A.com", " http://a.COM ", true},
        {"http://a.com", "http://a.co", false},
        {"http://a.com/ΣΟΦΙΑ", "http://a.com/σοφια", true},
        {"www.a.ru/Ёлка", "www.a.ru/ёЛКА", true},
        {"http://a.com/ＡＢ", "http://a.com/ａｂ", true},
        {"http://a.com/ＡＢ", "http://a.com/ab", false},  // full-width is not ASCII
    };
    for (const auto& c : cases) EXPECT_EQ(CheckIt({c.listed}, c.candidate), c.found) << c.candidate;
}

TEST(RecgUrl, AddressesInPassOrder) {
    EXPECT_EQ(findAddresses("address: www.c.org 2 ftp://b.net 3 https://d.org 4 http://a.com 5 HTTP://a.com"),
              (std::vector<std::string>{"https://d.org", "http://a.com", "ftp://b.net", "www.c.org"}));
}

TEST(RecgUrl, LateNonAddressWwwDoesNotStopTheScan) {
    // A www. that belongs to an http address far into the text must not hide a later standalone one.
    std::string text(5000, 'x');
    text += " http://www.a.com/ then www.b.com/ end";
    EXPECT_EQ(findAddresses(text), (std::vector<std::string>{"http://www.a.com/", "www.b.com/"}));
}

// Anchors qualify for the one-pass replacement; anything that leaves text or a tag open does not.
TEST(SequentialReplace, OnlySelfContainedMarkupGoesInOnePass) {
    const struct {
        std::string markup;
        bool selfContained;
    } cases[] = {
        {a("http://a.com/?x=1&y=2"), true},
        {"<a href=\"x>y\">t</a><!-- c -->", true},
        {"<a href=x>t", false},           // the anchor stays open
        {"<b>t</b>", false},              // plain text of its own
        {"<img alt=\"t>", false},         // the tag stays open
        {"<script>t", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSelfContainedMarkup(c.markup), c.selfContained) << c.markup;
}

// The fast replacement must give exactly what replacing one address after another gives, including
// addresses inside earlier anchors, in markup and overlapping occurrences.
TEST(SequentialReplace, EqualsOneAfterAnother) {
    const std::vector<std::string> pieces = {"http://a.com", "/x", "http://a.com/x", "www.a.com", "ftp://f",
                                             "http://",      " ",  "\"",             "中",        "a.com",
                                             "www.",         "x",  "http://a.http://a.com", "<", ">",
                                             "https://",     "<a href=", "</a>", "<b>", "<!--", "-->", "'", "="};
    std::mt19937 rng(20261213);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < length; ++i) text += pieces[rng() % pieces.size()];
        const std::vector<std::string> addresses = findAddresses(text);
        std::vector<Replacement> replacements;
        for (const std::string& u : addresses) replacements.push_back({u, a(u)});
        ASSERT_EQ(anchorAddresses(text, addresses), replaceSequentiallyNaive(text, replacements, endsAddressAt))
            << text;
    }
}

}  // namespace
}  // namespace velmo
