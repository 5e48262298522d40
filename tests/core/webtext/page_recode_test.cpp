#include "webtext/page_recode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;

// What goes into a book: pages in other sets come out in code page 936 declaring it; pages already in
// it (or all ASCII, the same in both) are left alone.
TEST(PageRecode, PagesGoIntoTheBookInCodePage936) {
    const struct {
        const char* what;
        std::string in;
        std::optional<std::string> out;
    } cases[] = {
        {"UTF-8 declared", "<html><head><meta charset=\"utf-8\"><title>宋词</title></head><body>10.\u00A0DHAT 🎉</body></html>",
         utf8ToCp936("<html><head><meta charset=\"gb2312\"><title>宋词</title></head><body>10.") +
             "&#160;DHAT &#127881;</body></html>"},
        {"UTF-8 with a mark and no declaration", "\xEF\xBB\xBF<HTML><HEAD><TITLE>词</TITLE></HEAD></HTML>",
         utf8ToCp936("<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=gb2312\"><TITLE>词</TITLE></HEAD></HTML>")},
        {"http-equiv form", "<meta http-equiv=Content-Type content='text/html; charset=UTF-8'>中",
         utf8ToCp936("<meta http-equiv=Content-Type content='text/html; charset=gb2312'>中")},
        {"windows-1252", "<meta charset=windows-1252><p>caf\xE9</p>", "<meta charset=gb2312><p>caf\xA8\xA6</p>"},
        {"already code page 936", utf8ToCp936("<meta charset=gb2312>中文"), std::nullopt},
        {"undeclared GBK", utf8ToCp936("<title>目录</title>"), std::nullopt},
        {"all ASCII", "<meta charset=utf-8><p>plain</p>", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pageInCp936(c.in), c.out) << c.what;
}

TEST(PageRecode, ALinkedPageIsReplacedAndItsTargetKept) {
    TempFolder dir;
    const std::string users = dir.write("mine/page.htm", "<meta charset=utf-8>中文");
    std::filesystem::create_directories(dir / "stage");
    std::filesystem::create_symlink(users, dir / "stage/page.htm");
    const Result<bool> recoded = recodePageToCp936(dir / "stage/page.htm");
    ASSERT_TRUE(recoded.ok() && *recoded);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "stage/page.htm"));
    EXPECT_EQ(dir.read("stage/page.htm"), utf8ToCp936("<meta charset=gb2312>中文"));
    EXPECT_EQ(dir.read("mine/page.htm"), "<meta charset=utf-8>中文");
    EXPECT_FALSE(recodePageToCp936(dir / "missing.htm").ok());
}

}  // namespace
}  // namespace velmo
