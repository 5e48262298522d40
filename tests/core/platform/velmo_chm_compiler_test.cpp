// Books compiled by Velmo's own compiler from projects as the e-book build writes them, read back with
// the CHM reader.
#include "platform/velmo_chm_compiler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ebook/project_files.h"
#include "platform/chm_reader.h"
#include "support/chm_inspect.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;

std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s.at(at + static_cast<std::size_t>(i)));
    return v;
}

// The text of a #SYSTEM string record, decoded; empty when the book has no such record.
std::string systemString(const ChmReader& book, std::uint16_t code) {
    const std::string system = book.read("/#SYSTEM").valueOr("");
    for (std::size_t at = 4; at + 4 <= system.size();) {
        const unsigned c = static_cast<unsigned char>(system[at]) | static_cast<unsigned char>(system[at + 1]) << 8;
        const unsigned length = static_cast<unsigned char>(system[at + 2]) | static_cast<unsigned char>(system[at + 3]) << 8;
        if (c == code) return cp936ToUtf8(std::string(system.c_str() + at + 4));
        at += 4 + length;
    }
    return {};
}

class VelmoChmCompile : public ::testing::Test {
protected:
    // A project of a welcome page, two chapters (one with a Chinese name) linking a picture and a style
    // sheet, and a page no one links to, which stays out of the book.
    void writeProject(std::string_view compiledFile) {
        dir_.write("book/tarnex.htm", utf8ToCp936("<html><body>欢迎 <a href=\"a.htm\">a</a></body></html>"));
        dir_.write("book/a.htm", "<html><link href=\"look.css\"><body><img src=\"pics/p.png\"></body></html>");
        dir_.write("book/第二章.htm", utf8ToCp936("<html><body>第二章</body></html>"));
        dir_.write("book/look.css", "body{}");
        dir_.write("book/pics/p.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
        dir_.write("book/unlinked.htm", "<html></html>");
        const std::vector<SitemapEntry> entries = {{"第一章", "a.htm"}, {"第二章", "第二章.htm"}};
        ASSERT_TRUE(writeProjectFiles(dir_ / "book", entries, entries, "电子书", compiledFile, ProjectWriter::MakeChm));
    }

    TempFolder dir_;
};

TEST_F(VelmoChmCompile, BookHoldsEveryPageAndNamesItsContents) {
    writeProject("out.chm");
    VelmoChmCompiler compiler;
    ASSERT_TRUE(compiler.compile(dir_ / "book/tarnex.hhp"));
    Result<ChmReader> book = ChmReader::open(dir_ / "book/out.chm");
    ASSERT_TRUE(book) << book.error().message;

    const std::set<std::string> expected = {"/tarnex.htm", "/a.htm",  "/第二章.htm", "/look.css",
                                            "/pics/p.png", "/tarnex.hhc", "/tarnex.hhk"};
    EXPECT_EQ(test::chmPages(*book), expected);
    for (const std::string& name : expected) {
        const std::string onDisk = TempFolder::readFile(dir_ / ("book" + name));
        EXPECT_EQ(book->read(name).valueOr("<missing>"), onDisk) << name;
    }
    EXPECT_EQ(test::sitemapNames(*book, "/tarnex.hhc"), (std::vector<std::string>{"欢迎", "目录", "第一章", "第二章"}));

    EXPECT_EQ(systemString(*book, 0), "tarnex.hhc");
    EXPECT_EQ(systemString(*book, 1), "tarnex.hhk");
    EXPECT_EQ(systemString(*book, 2), "tarnex.htm");
    EXPECT_EQ(test::chmTitle(*book), "电子书");
    EXPECT_EQ(systemString(*book, 5), "Corvane");
    EXPECT_EQ(systemString(*book, 6), "out");

    // One window, whose contents file is named in #STRINGS.
    const std::string windows = book->read("/#WINDOWS").valueOr("");
    const std::string strings = book->read("/#STRINGS").valueOr("");
    ASSERT_EQ(windows.size(), 8u + chm::kWindowEntrySize);
    EXPECT_EQ(le32(windows, 0), 1u);
    const std::uint32_t hhc = le32(windows, 8 + chm::window_field::kContentsFile);
    ASSERT_LT(hhc, strings.size());
    EXPECT_EQ(std::string(strings.c_str() + hhc), "tarnex.hhc");
    const std::uint32_t caption = le32(windows, 8 + chm::window_field::kCaption);
    ASSERT_LT(caption, strings.size());
    EXPECT_EQ(cp936ToUtf8(std::string(strings.c_str() + caption)), " 电子书 ");
}

TEST_F(VelmoChmCompile, FailsForAMissingProjectOrOneWithoutCompiledFile) {
    EXPECT_FALSE(VelmoChmCompiler().compile(dir_ / "none.hhp"));
    dir_.write("p.hhp", "[OPTIONS]\r\nTitle=x\r\n");
    EXPECT_FALSE(VelmoChmCompiler().compile(dir_ / "p.hhp"));
}

}  // namespace
}  // namespace velmo
