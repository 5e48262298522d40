// Generated pages opened in a real browser: every link of a page must lead to a page that loads.
#include <gtest/gtest.h>

#include "support/chromium.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using test::TempFolder;

// Loads the page in a frame and requests every link target, writing OK or BROKEN per link.
constexpr const char* kLinkChecker = R"(<html><body><iframe id=f src="PAGE"></iframe><pre id=out>PENDING</pre>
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
  const hrefs = [...frame.contentDocument.querySelectorAll('a')].map(a => a.href);
  const results = await Promise.all(hrefs.map(check));
  document.getElementById('out').textContent = 'DONE ' + hrefs.length + '\n' + results.join('\n');
};
</script></body></html>)";

TEST(PageLinks, NavigationAndIndexLinksResolveInChromium) {
    TempFolder dir;
    std::vector<std::string> args = {"convert", "--type", "text", "--save", dir / "out", "--quiet"};
    for (const char* name : {"第一章 开端.txt", "第二章 中段.txt", "第三章 结尾.txt"})
        args.push_back(dir.write(std::string("in/") + name, std::string(name) + "\r\n正文\r\n"));
    const test::ProgramRun convert = test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + (dir / "home")});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;

    for (const char* page : {"第二章 中段.htm", "0quibvelmo.htm"}) {
        std::string checker = kLinkChecker;
        checker.replace(checker.find("PAGE"), 4, page);
        const std::string harness = dir.write("out/VelmoResult/linkcheck.html", checker);
        const test::ProgramRun browser = test::chromiumDumpDom("file://" + harness, {"--allow-file-access-from-files"});
        ASSERT_EQ(browser.exitCode, 0) << browser.err;
        const std::size_t start = browser.out.find("<pre id=\"out\">");
        ASSERT_NE(start, std::string::npos) << browser.out;
        const std::string dom = browser.out.substr(start, browser.out.find("</pre>", start) - start);
        EXPECT_NE(dom.find(page == std::string("0quibvelmo.htm") ? "DONE 3\n" : "DONE 6\n"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("BROKEN"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("EMPTY"), std::string::npos) << dom;
    }
}

}  // namespace
}  // namespace velmo
