// Pages of Word documents and PowerPoint presentations opened in a real browser: every picture loads
// and every link leads to a page that loads.
#include <gtest/gtest.h>

#include "support/chromium.h"
#include "support/cli_sandbox.h"

namespace velmo {
namespace {

class OfficePages : public ::testing::Test, protected test::CliSandbox {
protected:
    std::string inBrowser(const std::string& page) { return test::pageCheckReport(dir, "out/VelmoResult", page); }
};

TEST_F(OfficePages, WordPageShowsItsPicture) {
    const test::ProgramRun run = cli({"convert", "--type", "word", "--save", dir / "out", fixture("office/sample.docx", "渡口 早晨.docx")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string report = inBrowser("渡口 早晨.htm");
    EXPECT_NE(report.find("DONE 1 "), std::string::npos) << report;
    EXPECT_NE(report.find("SHOWN "), std::string::npos) << report;
    EXPECT_NE(report.find("河面上起了一层薄雾"), std::string::npos) << report;
}

TEST_F(OfficePages, PresentationLeadsThroughItsSlides) {
    const test::ProgramRun run = cli({"convert", "--type", "ppt", "--save", dir / "out", fixture("office/deck.pptx", "演示.pptx")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* page : {"演示.htm", "演示_files/img1.html"}) {
        const std::string report = inBrowser(page);
        EXPECT_NE(report.find("DONE 1 "), std::string::npos) << page << report;
        EXPECT_NE(report.find("SHOWN "), std::string::npos) << page << report;
        EXPECT_EQ(report.find("MISSING"), std::string::npos) << page << report;
        EXPECT_EQ(report.find("BROKEN"), std::string::npos) << page << report;
        EXPECT_NE(report.find("OK "), std::string::npos) << page << report;
    }
}

}  // namespace
}  // namespace velmo
