// Saved web pages to text: both methods read the same pages the same way, in pieces of any size.
#include "webtext/page_to_text.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "text/cp936.h"
#include "webtext/html_token_stream.h"
#include "webtext/page_charset.h"

namespace velmo {
namespace {

using test::TempFolder;

struct PageCase {
    const char* what;
    std::string html;
    std::string text;
};

const PageCase kPages[] = {
    {"title first, paragraphs apart, a line break inside one",
     "<html><head><title> 灯 会 </title></head><body><p>第一段\n  继续</p><p>第二段<br>下一行</p></body></html>",
     "灯 会\r\n\r\n第一段 继续\r\n\r\n第二段\r\n下一行\r\n"},
    {"scripts, styles and comments are no text; quoted \">\" stays in its attribute",
     "<style>p{}</style><script>if (a < b && \"</p>\") x();</script><!-- 注释 --><a title=\"a>b\" href='x'>链接</a>文字",
     "链接文字\r\n"},
    {"a script that writes an end tag of another element inside a string",
     "<p>前</p><script>document.write('</scr' + 'ipt><p>不是</p>');</script><p>后</p>", "前\r\n\r\n后\r\n"},
    {"references: named, numeric, hex, without semicolon, unknown, C1 as windows-1252",
     "<p>&lt;&amp;&gt; &#20013;&#x6587; &nbsp;x &copy 2024 &nosuch; &#150;</p>", "<&> 中文  x © 2024 &nosuch; –\r\n"},
    {"blocks start lines, cells are separated by a TAB",
     "<div>一</div><div>二<table><tr><td>甲</td><td>乙</td></tr><tr><th>丙</th><td>丁</td></tr></table></div><ul><li>项一<li>项二</ul>",
     "一\r\n二\r\n甲\t乙\r\n丙\t丁\r\n项一\r\n项二\r\n"},
    {"preformatted text keeps its spaces and lines",
     "<p>前</p><pre>  a  b\n\tc</pre>后", "前\r\n\r\n  a  b\r\n\tc\r\n\r\n后\r\n"},
    {"a stray \"<\" is text, an unfinished tag at the end is dropped",
     "1 < 2 <b>粗</b> a<1 <p>末</p><span", "1 < 2 粗 a<1\r\n\r\n末\r\n"},
    {"a page with nothing to read", "<html><head><meta charset=utf-8></head><body> \n </body></html>", ""},
};

std::string streamed(const std::string& html, std::size_t piece) {
    std::string text;
    PageTextBuilder builder([&](std::string_view t) { text.append(t); });
    HtmlTokenStream stream(builder);
    for (std::size_t at = 0; at < html.size(); at += piece) stream.feed(std::string_view(html).substr(at, piece));
    stream.finish();
    return text;
}

TEST(PageText, BothMethodsReadPagesAlike) {
    TempFolder dir;
    for (const PageCase& c : kPages) {
        const std::string page = dir.write("page.htm", c.html);
        EXPECT_EQ(pageTextOf(page, PageTextMethod::Streamed).valueOr("?"), c.text) << c.what;
        EXPECT_EQ(pageTextOf(page, PageTextMethod::Parsed).valueOr("?"), c.text) << c.what;
        // Tags, references and characters cut between two pieces read as whole ones.
        EXPECT_EQ(streamed(c.html, 1), c.text) << c.what;
        EXPECT_EQ(streamed(c.html, 3), c.text) << c.what;
    }
}

TEST(PageText, CharacterSets) {
    TempFolder dir;
    const std::string chinese = "中文网页";
    const std::pair<std::string, std::string> pages[] = {
        {"declared gb2312", "<meta http-equiv=Content-Type content=\"text/html; charset=gb2312\">" + utf8ToCp936(chinese)},
        {"declared gbk, single quotes", "<meta charset='GBK'>" + utf8ToCp936(chinese)},
        {"undeclared code page 936", "<p>" + utf8ToCp936(chinese)},
        {"undeclared UTF-8 with a mark", "\xEF\xBB\xBF<p>" + chinese},
        {"UTF-16 by its mark", std::string("\xFF\xFE<\0p\0>\0\x2D\x4E\x87\x65\x51\x7F\x75\x98", 16)},
        {"declared big5", "<meta charset=big5>\xA4\xA4\xA4\xE5\xBA\xF4\xAD\xB6"},
    };
    for (const auto& [what, bytes] : pages) {
        const std::string page = dir.write("page.htm", bytes);
        const std::string expected = what == std::string("declared big5") ? "中文網頁\r\n" : chinese + "\r\n";
        EXPECT_EQ(pageTextOf(page, PageTextMethod::Streamed).valueOr("?"), expected) << what;
        EXPECT_EQ(pageTextOf(page, PageTextMethod::Parsed).valueOr("?"), expected) << what;
    }
    EXPECT_EQ(charsetForLabel(" GB2312 "), "GB18030");
    EXPECT_EQ(charsetForLabel("iso-8859-1"), "WINDOWS-1252");
    EXPECT_EQ(charsetForLabel("no-such-set"), std::nullopt);
}

TEST(PageText, MhtPartsAndTransferEncodings) {
    TempFolder dir;
    const std::string head =
        "MIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n\tboundary=\"--b--\"\r\n\r\n"
        "preamble\r\n----b--\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n"
        "----b--\r\nContent-Type: text/html; charset=\"gb2312\"\r\n";
    const std::string gbk = utf8ToCp936("<title>标题</title><p>正文");
    // gbk in base64, with a line break inside a group.
    std::string base64;
    {
        static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::size_t i = 0; i < gbk.size(); i += 3) {
            unsigned n = static_cast<unsigned char>(gbk[i]) << 16;
            if (i + 1 < gbk.size()) n |= static_cast<unsigned char>(gbk[i + 1]) << 8;
            if (i + 2 < gbk.size()) n |= static_cast<unsigned char>(gbk[i + 2]);
            base64 += table[(n >> 18) & 63];
            base64 += table[(n >> 12) & 63];
            base64 += i + 1 < gbk.size() ? table[(n >> 6) & 63] : '=';
            base64 += i + 2 < gbk.size() ? table[n & 63] : '=';
            if (i == 3) base64 += "\r\n";
        }
    }
    const std::pair<std::string, std::string> files[] = {
        {"base64 after an image part",
         head + "Content-Transfer-Encoding: base64\r\n\r\n" + base64 + "\r\n----b--\r\nContent-Type: text/html\r\n\r\n<p>第二页\r\n----b----\r\n"},
        {"quoted-printable with a soft break inside a character",
         head + "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + "<title>=B1=EA=CC=E2</title><p>=D5=\r\n=FD=CE=C4\r\n----b----\r\n"},
        {"a page saved without mail headers", gbk},
    };
    for (const auto& [what, bytes] : files) {
        const std::string page = dir.write("page.mht", bytes);
        EXPECT_EQ(pageTextOf(page, PageTextMethod::Streamed).valueOr("?"), "标题\r\n\r\n正文\r\n") << what;
        EXPECT_EQ(pageTextOf(page, PageTextMethod::Parsed).valueOr("?"), "标题\r\n\r\n正文\r\n") << what;
    }
}

TEST(PageText, MhtSavedByChromium) {
    for (PageTextMethod method : {PageTextMethod::Streamed, PageTextMethod::Parsed}) {
        const std::string text = pageTextOf(VELMO_FIXTURES_DIR "/web/page.mht", method).valueOr("?");
        EXPECT_EQ(text,
                  "书铺里的午后\r\n\r\n书铺里的午后\r\n\r\n老板把新到的书 一本本摆上柜台， 窗外的雨声&风声混在一起。\r\n\r\n"
                  "第二段：粗体与斜体连在一行。\r\n换行后的文字。\r\n\r\n书名\t价格\r\n诗经\t¥12\r\n");
    }
}

TEST(PageText, WrittenAsCodePage936AndNeverHalfWritten) {
    TempFolder dir;
    const std::string out = dir / "page.txt";
    ASSERT_TRUE(writePageText(dir.write("p.htm", "<p>字€"), out, PageTextMethod::Streamed).ok());
    EXPECT_EQ(TempFolder::readFile(out), utf8ToCp936("字€\r\n"));
    // A page that cannot be read leaves the old text file as it was.
    EXPECT_FALSE(writePageText(dir / "missing.htm", out, PageTextMethod::Parsed).ok());
    EXPECT_EQ(TempFolder::readFile(out), utf8ToCp936("字€\r\n"));
}

}  // namespace
}  // namespace velmo
