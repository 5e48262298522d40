// Pages of Word documents and PowerPoint presentations opened in a real browser: every picture loads
// and every link leads to a page that loads.
#include <gtest/gtest.h>

#include "support/chromium.h"
#include "support/cli_sandbox.h"

namespace velmo {
namespace {

// Loads the page in a frame, then reports its pictures (loaded or not) and requests every link target.
constexpr const char* kPageChecker = R"(<html><body><iframe id=f src="PAGE"></iframe><pre id=out>PENDING</pre>
<script>
const frame = document.getElementById('f');
function check(href) {
  return new Promise(resolve => {
    const x = new XMLHttpRequest();
    x.onload = () => resolve((x.responseText.length > 0 ? 'OK ' : 'EMPTY ') + href);
    x.onerror = () => resolve('BROKEN ' + href);
    x.open('GET', href);
    x.send();
  });
}
frame.onload = async () => {
  const doc = frame.contentDocument;
  const pictures = [...doc.images].map(i => (i.complete && i.naturalWidth > 0 ? 'SHOWN ' : 'MISSING ') + i.src);
  const links = await Promise.all([...doc.querySelectorAll('a[href]')].map(a => check(a.href)));
  document.getElementById('out').textContent =
      'DONE ' + pictures.length + ' ' + links.length + '\n' + pictures.concat(links).join('\n') + '\nTEXT ' + doc.body.innerText;
};
</script></body></html>)";

class OfficePages : public ::testing::Test, protected test::CliSandbox {
protected:
    std::string inBrowser(const std::string& page) {
        std::string checker = kPageChecker;
        checker.replace(checker.find("PAGE"), 4, page);
        const std::string harness = dir.write("out/VelmoResult/pagecheck.html", checker);
        const test::ProgramRun browser = test::chromiumDumpDom("file://" + harness, {"--allow-file-access-from-files"});
        EXPECT_EQ(browser.exitCode, 0) << browser.err;
        const std::size_t start = browser.out.find("<pre id=\"out\">");
        if (start == std::string::npos) return browser.out;
        return browser.out.substr(start, browser.out.find("</pre>", start) - start);
    }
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
