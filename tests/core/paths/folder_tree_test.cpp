#include "paths/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace velmo {
namespace {

using test::TempFolder;

TEST(FolderTree, BreadthFirstStartFolderFilesFirst) {
    TempFolder dir;
    for (const char* name : {"root.txt", "B/x.txt", "B/deep/y.txt", "a/z.txt", "a/.hidden", ".dot/w.txt"})
        dir.write(name, "x");
    const FolderTree tree = ListFolderTree(dir.path());
    const std::string r = dir.path();
    EXPECT_EQ(tree.folders, (std::vector<std::string>{r + "/a", r + "/B", r + "/B/deep"}));
    EXPECT_EQ(tree.files,
              (std::vector<std::string>{r + "/root.txt", r + "/a/z.txt", r + "/B/x.txt", r + "/B/deep/y.txt"}));
}

TEST(FolderTree, CancelKeepsWhatWasFoundAndLinksDoNotLoop) {
    TempFolder dir;
    dir.write("one.txt", "1");
    dir.write("sub/two.txt", "2");
    std::filesystem::create_directory_symlink(dir.path(), dir / "sub/loop");
    EXPECT_EQ(ListFolderTree(dir.path()).files.size(), 2u);

    int calls = 0;
    const FolderTree cancelled = ListFolderTree(dir.path(), [&] { return ++calls < 2; });
    EXPECT_EQ(cancelled.files, std::vector<std::string>{dir / "one.txt"});
    EXPECT_TRUE(ListFolderTree(dir / "missing").files.empty());
}

}  // namespace
}  // namespace velmo
