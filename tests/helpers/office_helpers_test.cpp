// Word, Excel and PowerPoint documents through velmo-cli, the Office helpers and LibreOffice.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/chm_reader.h"
#include "platform/office_suite.h"
#include "support/chm_inspect.h"
#include "support/cli_sandbox.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

std::string percentDecoded(const std::string& link) {
    std::string out;
    for (std::size_t i = 0; i < link.size(); ++i) {
        if (link[i] == '%' && i + 2 < link.size()) {
            out += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += link[i];
        }
    }
    return out;
}

class OfficeHelpers : public ::testing::Test, protected test::CliSandbox {
protected:
    std::string result(const std::string& name) const { return dir / ("out/VelmoResult/" + name); }
};

TEST_F(OfficeHelpers, WordDocumentsBecomePagesWithTheirPicturesAndACorruptOneIsSkipped) {
    const std::string corrupt = fixture("office/corrupt.docx");
    const std::string sample = fixture("office/sample.docx", "渡口 早晨.docx");
    const test::ProgramRun run = cli({"convert", "--type", "word", "--save", dir / "out", corrupt, sample});
    EXPECT_EQ(run.exitCode, 1) << run.err;  // one document failed
    EXPECT_EQ(run.out, result("渡口 早晨.htm") + "\n");
    EXPECT_NE(run.err.find("没有转换成功: " + corrupt), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("C;\\WINDOWS\\SYSTEM\\QuibVelmo.EXE  第 2 个处理完毕！"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("处理完毕！"), std::string::npos);
    EXPECT_FALSE(fs::exists(result("corrupt.htm")));

    const std::string page = TempFolder::readFile(result("渡口 早晨.htm"));
    EXPECT_NE(page.find("河面上起了一层薄雾"), std::string::npos);
    // The picture comes along in the page's files folder, linked percent-encoded as LibreOffice links it.
    std::smatch picture;
    ASSERT_TRUE(std::regex_search(page, picture, std::regex("src=\"([^\"]+\\.png)\""))) << page;
    EXPECT_EQ(picture[1].str().rfind(percentEncoded("渡口 早晨_files/"), 0), 0u) << picture[1];
    EXPECT_TRUE(fs::exists(result(percentDecoded(picture[1].str())))) << picture[1];
}

TEST_F(OfficeHelpers, EveryExcelSheetInOnePage) {
    const test::ProgramRun run = cli({"convert", "--type", "excel", "--save", dir / "out", fixture("office/book.xlsx")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string page = TempFolder::readFile(result("book.htm"));
    for (const char* text : {"收入", "一月", "1200", "支出", "房租"}) EXPECT_NE(page.find(text), std::string::npos) << text;
}

TEST_F(OfficeHelpers, SlidesOfEachPresentationKeepToTheirOwnFolder) {
    // Two presentations whose slide pages LibreOffice names alike; the 2000 helper this time.
    const test::ProgramRun run = cli({"convert", "--type", "ppt", "--office2000", "--save", dir / "out",
                                      fixture("office/deck.pptx"), fixture("office/deck.pptx", "第二份.pptx")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("C:\\WINDOWS\\SYSTEM\\QuibVelmo.EXE 正在处理第 1 个"), std::string::npos) << run.err;
    for (const std::string base : {"deck", "第二份"}) {
        const std::string page = TempFolder::readFile(result(base + ".htm"));
        EXPECT_NE(page.find("src=\"" + percentEncoded(base) + "_files/img0.jpg\""), std::string::npos) << page;
        EXPECT_NE(page.find("href=\"" + percentEncoded(base) + "_files/img1.html\""), std::string::npos) << page;
        EXPECT_TRUE(fs::exists(result(base + "_files/img1.jpg")));
    }
}

TEST_F(OfficeHelpers, AnEbookOfWordDocuments) {
    const test::ProgramRun run = cli({"ebook", "--type", "word", "--title", "渡口", "--save", dir / "out",
                                      fixture("office/sample.docx"), fixture("office/corrupt.docx")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, dir / "out/VelmoResult.chm\n");
    Result<ChmReader> book = ChmReader::open(dir / "out/VelmoResult.chm");
    ASSERT_TRUE(book.ok());
    const std::set<std::string> pages = test::chmPages(*book);
    for (const char* name : {"/sample.htm", "/0quibvelmo.htm", "/tarnex.htm", "/tarnex_about.htm"})
        EXPECT_TRUE(pages.contains(name)) << name;
    EXPECT_EQ(std::count_if(pages.begin(), pages.end(), [](const std::string& p) { return p.starts_with("/sample_files/") && p.ends_with(".png"); }), 1);
    EXPECT_EQ(test::chmTitle(*book), "渡口");
    EXPECT_EQ(test::sitemapNames(*book, "/tarnex.hhc"), (std::vector<std::string>{"欢迎", "目录", "渡口的早晨"}));
    // Only the e-book is kept, and the helper's flag is used up.
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "out/VelmoResult")) EXPECT_TRUE(e.is_directory()) << e.path();
    EXPECT_FALSE(fs::exists(dir / "home/res/gebook.chk"));
}

}  // namespace
}  // namespace velmo
