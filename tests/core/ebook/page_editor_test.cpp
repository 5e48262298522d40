#include "ebook/page_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::TempFolder;

TEST(PageEditor, EditsInPlaceInTheFilesOwnEncoding) {
    TempFolder dir;
    const struct {
        const char* name;
        std::string bytes;
    } pages[] = {
        {"gbk.htm", utf8ToCp936("<title>标题</title>\r\n正文\r\n")},
        {"utf8.htm", "<meta charset=utf-8><title>标题</title>\r\n正文\r\n"},
    };
    for (const auto& p : pages) {
        const std::string path = dir.write(p.name, p.bytes);
        EditedPage page = openPageForEditing(path);
        ASSERT_NE(page.text.find("标题"), std::string::npos) << p.name;
        ASSERT_TRUE(savePageFromEditor(page, page.text).ok());
        EXPECT_EQ(dir.read(p.name), p.bytes + "\r\n") << p.name;  // one more line end per open-and-save
    }

    const std::string path = dir / "gbk.htm";
    EditedPage page = openPageForEditing(path);
    ASSERT_TRUE(writePreview(page, "预览").ok());
    EXPECT_EQ(previewPathOf(path), path + "tarnextest.html");
    EXPECT_EQ(dir.read("gbk.htmtarnextest.html"), utf8ToCp936("预览") + "\r\n");
    removePreview(page);
    EXPECT_FALSE(std::filesystem::exists(previewPathOf(path)));
    EXPECT_EQ(openPageForEditing(dir / "missing.htm").text, "");
}

}  // namespace
}  // namespace velmo
