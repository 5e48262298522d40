#include "paths/path_names.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(PathNames, LastPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/books/", "books"}, {"/home/u/a.txt", "a.txt"}, {"plain.txt", ""}, {"/", ""}, {"", ""},
    };
    for (const auto& [path, last] : cases) EXPECT_EQ(GetLastPart(path), last) << path;
}

TEST(PathNames, BaseName) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/home/u/第一章.txt", "第一章"},
        {"/home/u/a.b.txt", "a.b"},
        {"/home/u/.hidden", ""},
        {"photo.jpeg", "photo"},
        {"/home/u.v/readme", std::nullopt},  // the only dot stands in a folder name
        {"/home/u/readme", std::nullopt},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(GetBaseName(path), base) << path;
}

TEST(PathNames, Extension) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.txt", "txt"}, {"a.tar.gz", "gz"}, {"README", "README"}, {"/x.y/z", "y/z"}, {"a.", ""},
    };
    for (const auto& [path, ext] : cases) EXPECT_EQ(GetExtension(path), ext) << path;
}

TEST(PathNames, JoiningAndCompanionFolders) {
    EXPECT_EQ(pathJoin("/a", "b"), "/a/b");
    EXPECT_EQ(pathJoin("/a/", "b"), "/a/b");
    EXPECT_EQ(withTrailingSeparator("/a"), "/a/");
    EXPECT_EQ(withTrailingSeparator("/a/"), "/a/");
    EXPECT_EQ(withoutLastCharacter("/t/Text/经典书卷"), "/t/Text/经典书");
    EXPECT_EQ(withoutLastCharacter("/t/Text/blue1"), "/t/Text/blue");
    EXPECT_EQ(withoutLastCharacter(""), "");
}

}  // namespace
}  // namespace velmo
