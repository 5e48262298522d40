// The office session's watch over its documents, with a stand-in for LibreOffice that converts by
// copying, stalls or crashes where a document's name says so. (Real conversions: tests/helpers.)
#include "platform/office_suite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace velmo {
namespace {

using test::TempFolder;

// Speaks the stand-in's side of the Basic module's job and progress files.
constexpr const char* kFakeOffice = R"(#!/bin/sh
for a in "$@"; do
  case "$a" in
    -env:UserInstallation=file://*) profile="${a#-env:UserInstallation=file://}" ;;
    --terminate_after_init) init=1 ;;
    macro:*) macro="$a" ;;
  esac
done
if [ -n "$init" ]; then
  mkdir -p "$profile/user/basic/Standard" && echo > "$profile/user/basic/Standard/Module1.xba"
  exit 0
fi
args="${macro#*Run(\"}"; job="${args%%\"*}"; rest="${args#*\",\"}"; progress="${rest%%\"*}"
tab=$(printf '\t')
while IFS="$tab" read -r kind n source target more; do
  [ "$kind" = doc ] || continue
  echo "start $n" >> "$progress"
  src="${source#file://}"; dst="${target#file://}"
  case "$src" in
    *hang*) sleep 600 ;;
    *crash*) exit 1 ;;
  esac
  cp "$src" "$dst" 2>/dev/null || echo "fail $n" >> "$progress"
  echo "end $n" >> "$progress"
done < "$job"
echo done >> "$progress"
)";

TEST(OfficeSuite, AStalledOrCrashingDocumentFailsAloneAndTheRestGoOn) {
    TempFolder dir;
    const std::string fake = dir.write("bin/soffice", kFakeOffice);
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    OfficeSuiteOptions options;
    options.program = fake;
    options.timeLimit = std::chrono::milliseconds(700);
    OfficeSuite office(options);

    std::vector<OfficeDocument> documents;
    for (const char* name : {"a", "hang", "b", "crash", "c", "missing"}) {
        const std::string source = std::string(name) == "missing" ? dir / "in/missing.doc" : dir.write(std::string("in/") + name + ".doc", name);
        documents.push_back({source, dir / (std::string("out/") + name + ".htm")});
    }
    std::filesystem::create_directories(dir / "out");
    std::vector<std::pair<std::size_t, bool>> progress;
    const std::vector<Status> results =
        office.convert(documents, OfficeExport::WriterPage, [&](std::size_t i, bool done) { progress.emplace_back(i, done); });

    const bool expected[] = {true, false, true, false, true, false};
    ASSERT_EQ(results.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(results[i].ok(), expected[i]) << documents[i].source;
        EXPECT_EQ(std::filesystem::exists(documents[i].target), expected[i]) << documents[i].target;
    }
    EXPECT_EQ(TempFolder::readFile(dir / "out/c.htm"), "c");
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress[0], std::make_pair(std::size_t{0}, false));
    EXPECT_EQ(progress[1], std::make_pair(std::size_t{0}, true));
}

TEST(OfficeSuite, WithoutTheOfficeEveryDocumentFailsAtOnce) {
    TempFolder dir;
    OfficeSuiteOptions options;
    options.program = dir / "no-office-here";
    OfficeSuite office(options);
    const std::vector<Status> results =
        office.convert({{dir.write("a.doc", "a"), dir / "a.htm"}, {dir.write("b.doc", "b"), dir / "b.htm"}}, OfficeExport::WriterPage);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].ok());
    EXPECT_FALSE(results[1].ok());
}

TEST(OfficeSuite, FileUrlsEncodeEverythingButPlainCharacters) {
    EXPECT_EQ(fileUrl("/文档/a b#1.doc"), "file:///%E6%96%87%E6%A1%A3/a%20b%231.doc");
}

}  // namespace
}  // namespace velmo
