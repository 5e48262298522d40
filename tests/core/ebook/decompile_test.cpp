#include "ebook/decompile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/chm_reader.h"
#include "platform/process.h"
#include "support/chm_inspect.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(Decompile, ABookThisProjectDidNotWrite) {
    const std::string book = std::string(VELMO_TEST_DATA_DIR) + "/lcl.chm";
    ASSERT_TRUE(fs::exists(book)) << "run scripts/fetch-test-data first";
    TempFolder dir;
    const DecompileReport report = decompileEbook(book, dir / "lcl").value();
    const std::size_t pages = test::chmPages(ChmReader::open(book).value()).size();
    EXPECT_GT(pages, 20000u);
    EXPECT_EQ(report.written, pages);
    EXPECT_TRUE(report.refused.empty());
    EXPECT_TRUE(report.failed.empty());
    EXPECT_TRUE(fs::exists(dir / "lcl/Default.hhc"));
    EXPECT_TRUE(fs::exists(dir / "lcl/actnlist/tcustomaction-1.html"));
    EXPECT_FALSE(fs::exists(dir / "lcl/#SYSTEM"));
}

TEST(Decompile, EntriesThatClimbOutAreRefused) {
    // chmcmd keeps "../outside.htm" of a project as "/../outside.htm".
    TempFolder dir;
    dir.write("outside.htm", "<html>outside</html>");
    dir.write("p/inside.htm", "<html>inside</html>");
    dir.write("p/book.hhp", "[OPTIONS]\r\ncompiled file=book.chm\r\nDefault topic=inside.htm\r\n\r\n[FILES]\r\ninside.htm\r\n../outside.htm\r\n");
    ASSERT_EQ(runAndWait({"chmcmd", "--no-html-scan", "book.hhp"}, RunOptions{dir / "log", dir / "p"})->exitCode, 0);
    ASSERT_TRUE(ChmReader::open(dir / "p/book.chm")->has("/../outside.htm"));

    fs::create_directories(dir / "target");
    const DecompileReport report = decompileEbook(dir / "p/book.chm", dir / "target/book").value();
    EXPECT_EQ(report.refused, std::vector<std::string>{"/../outside.htm"});
    EXPECT_TRUE(fs::exists(dir / "target/book/inside.htm"));
    EXPECT_FALSE(fs::exists(dir / "target/outside.htm"));
    EXPECT_EQ(decompileTarget("/b/电子书.chm"), "/b/电子书");
    EXPECT_FALSE(decompileEbook(dir / "outside.htm", dir / "x").ok());
}

TEST(Decompile, EveryEntryOfABookWithManyDirectoryChunks) {
    // chmcmd records the directory's first listing chunk wrongly; a reader that follows that record
    // loses the first chunk's entries (some 160 names) and a decompile would miss those pages.
    TempFolder dir;
    std::string project = "[OPTIONS]\r\ncompiled file=big.chm\r\nDefault topic=p0000.htm\r\n\r\n[FILES]\r\n";
    for (int i = 0; i < 600; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%04d.htm", i);
        dir.write(std::string("p/") + name, "<html>" + std::to_string(i) + "</html>");
        project += std::string(name) + "\r\n";
    }
    dir.write("p/big.hhp", project);
    ASSERT_EQ(runAndWait({"chmcmd", "--no-html-scan", "big.hhp"}, RunOptions{dir / "log", dir / "p"})->exitCode, 0);
    const DecompileReport report = decompileEbook(dir / "p/big.chm", dir / "out").value();
    for (int i : {0, 1, 150, 599}) {
        char name[16];
        std::snprintf(name, sizeof name, "p%04d.htm", i);
        EXPECT_EQ(dir.read(std::string("out/") + name), "<html>" + std::to_string(i) + "</html>") << name;
    }
    EXPECT_GE(report.written, 600u);
}

}  // namespace
}  // namespace velmo
