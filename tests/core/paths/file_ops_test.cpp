#include "paths/file_ops.h"

#include <gtest/gtest.h>

#include "paths/folder_tree.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using test::TempFolder;

TEST(FileOps, AtomicWriteReplacesAndLeavesNothingBehind) {
    TempFolder dir;
    dir.write("a.txt", "old content that is longer");
    ASSERT_TRUE(writeFileAtomic(dir / "a.txt", "new").ok());
    EXPECT_EQ(dir.read("a.txt"), "new");
    EXPECT_EQ(listFileNames(dir.path()), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary file
}

TEST(FileOps, UncommittedWriterKeepsTheOldFile) {
    TempFolder dir;
    dir.write("keep.txt", "precious");
    {
        AtomicFileWriter writer(dir / "keep.txt");
        ASSERT_TRUE(writer.write("half of a new").ok());
    }
    EXPECT_EQ(dir.read("keep.txt"), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileOps, FailuresAreReported) {
    TempFolder dir;
    dir.write("file", "x");
    EXPECT_FALSE(writeFileAtomic(dir / "file/below", "x").ok());  // a file where a folder should be
    EXPECT_FALSE(readFileBytes(dir / "missing").ok());
    EXPECT_FALSE(readFileBytes(dir.path()).ok());
    EXPECT_FALSE(copyFileReplacing(dir / "missing", dir / "copy").ok());
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(FileExists(dir / "file"));
    EXPECT_TRUE(removeFileIfExists(dir / "missing").ok());
}

TEST(FileOps, CopyAndWriteProtection) {
    TempFolder dir;
    const std::string big(3 << 20, 'z');  // larger than one copy buffer
    dir.write("src", big);
    ASSERT_TRUE(copyFileReplacing(dir / "src", dir / "dst").ok());
    EXPECT_EQ(dir.read("dst"), big);

    ASSERT_TRUE(setWriteProtected(dir / "dst", true).ok());
    EXPECT_TRUE(isWriteProtected(dir / "dst"));
    ASSERT_TRUE(setWriteProtected(dir / "dst", false).ok());
    EXPECT_FALSE(isWriteProtected(dir / "dst"));
}

}  // namespace
}  // namespace velmo
