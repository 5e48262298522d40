// Generated pages opened in a real browser: every link of a page must lead to a page that loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/chromium.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using test::TempFolder;

TEST(PageLinks, NavigationAndIndexLinksResolveInChromium) {
    TempFolder dir;
    std::vector<std::string> args = {"convert", "--type", "text", "--save", dir / "out", "--quiet"};
    for (const char* name : {"第一章 开端.txt", "第二章 中段.txt", "第三章 结尾.txt"})
        args.push_back(dir.write(std::string("in/") + name, std::string(name) + "\r\n正文\r\n"));
    const test::ProgramRun convert = test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + (dir / "home")});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;

    for (const char* page : {"第二章 中段.htm", "0quibvelmo.htm"}) {
        const std::string dom = test::pageCheckReport(dir, "out/VelmoResult", page);
        EXPECT_NE(dom.find(page == std::string("0quibvelmo.htm") ? "DONE 0 3\n" : "DONE 0 6\n"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("BROKEN"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("EMPTY"), std::string::npos) << dom;
    }
}

// Names as users have them: characters that mean something in an address, GBK and Latin-1 bytes from
// other systems, one name twice. Every link of the index page must still open its own page.
TEST(PageLinks, AwkwardNamesStillLinkToTheirPages) {
    TempFolder dir;
    std::vector<std::string> args = {"convert", "--type", "text", "--save", dir / "out", "--quiet"};
    const std::string names[] = {"quote'and\" #1?%& x\\y.txt", "\xB5\xDA\xD2\xBB\xD5\xC2.txt", "caf\xE9.txt", "a:b.txt",
                                 "ch1.txt", "more/ch1.txt", "README"};
    for (const std::string& name : names) args.push_back(dir.write("in/" + name, "page " + std::to_string(args.size()) + "\r\n"));
    const test::ProgramRun convert = test::runProgram(VELMO_CLI, args, {"VELMO_HOME=" + (dir / "home")});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;

    const std::string dom = test::pageCheckReport(dir, "out/VelmoResult", "0quibvelmo.htm");
    EXPECT_NE(dom.find("DONE 0 7\n"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("BROKEN"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("EMPTY"), std::string::npos) << dom;
    for (const char* page : {"第一章.htm", "café.htm", "ch1 (2).htm", "README.htm"})
        EXPECT_TRUE(std::filesystem::exists(dir / ("out/VelmoResult/" + std::string(page)))) << page;
}

}  // namespace
}  // namespace velmo
