// Books written by the CHM writer, read back by every reader at hand: Velmo's own reader, libmspack
// both ways (walking the listing chunks, and finding each name through the index and quick references
// as viewers do), chmlib (kchmviewer's) and 7-Zip. A book whose directory is out of order or whose index points wrong still
// lists every file, so each name is looked up, not only listed.
#include <gtest/gtest.h>
#include <mspack.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "chm/chm_writer.h"
#include "paths/file_ops.h"
#include "platform/chm_reader.h"
#include "support/chmlib_reads.h"
#include "support/run_program.h"
#include "support/sample_pages.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using chm::ChmFile;
using chm::ChmSection;
constexpr ChmSection k0 = ChmSection::Uncompressed;
constexpr ChmSection k1 = ChmSection::Compressed;

struct BookCase {
    const char* what;
    std::vector<ChmFile> files;
    std::uint32_t depth;  // directory levels the book must have: 1 listing only, 2 with an index...
};

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::uint32_t le32(const std::string& d, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return v;
}

std::vector<BookCase> bookCases() {
    std::vector<BookCase> cases;
    cases.push_back({"one page", {{"/index.htm", test::chapterPages(5000, 1), k1}}, 1});
    cases.push_back({"one empty file", {{"/empty.htm", "", k1}}, 1});

    BookCase many{"2,000 small pages, letter case mixed", {}, 2};
    for (int i = 0; i < 2000; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, i % 3 ? "/pages/page%04d.htm" : "/Pages/PAGE%04d_b.htm", i);
        many.files.push_back({name, test::chapterPages(200 + 37 * static_cast<std::size_t>(i % 50), 100 + i), k1});
    }
    cases.push_back(std::move(many));

    // Few entries fit a chunk, in the listing as in the index, so the index needs a level above it.
    BookCase longNames{"long names, two index levels", {}, 3};
    for (int i = 0; i < 300; ++i)
        longNames.files.push_back(
            {"/" + std::string(450, static_cast<char>('a' + i % 26)) + std::to_string(i) + ".htm", std::to_string(i), k1});
    cases.push_back(std::move(longNames));

    cases.push_back({"a 3 MB page among small ones",
                     {{"/a.htm", "first", k1}, {"/big.htm", test::chapterPages(3'000'000, 7), k1}, {"/z.htm", "last", k1}},
                     1});
    cases.push_back({"Chinese names",
                     {{"/第一章/目录.htm", test::chapterPages(4000, 2), k1},
                      {"/图片/封面.png", test::randomBytes(30000, 3), k1},
                      {"/索引.hhk", "<ul><li>索引</li></ul>", k1},
                      {"/第二章/一.htm", test::chapterPages(9000, 4), k0},
                      {"/abc.htm", "abc", k1}},
                     1});
    // '_' and '[' lie between the upper and the lower case letters, so sorting bytes as they are puts
    // these in another order than readers search in.
    cases.push_back({"names whose order depends on letter case",
                     {{"/B.htm", "B", k1},
                      {"/a.htm", "a", k1},
                      {"/_x.htm", "_x", k1},
                      {"/A_c.htm", "A_c", k1},
                      {"/a[1].htm", "a[1]", k1},
                      {"/a/b.htm", "a/b", k1},
                      {"/Ab.htm", "Ab", k1},
                      {"/ZZ.htm", "ZZ", k0},
                      {"/y.htm", "y", k0}},
                     1});
    cases.push_back({"both sections and the book's own files",
                     {{"/#SYSTEM", test::randomBytes(300, 5), k0},
                      {"/#TOPICS", test::randomBytes(1000, 6), k1},
                      {"/$WWKeywordLinks/Property", std::string(4, '\0'), k0},
                      {"/blank.txt", "", k0},
                      {"/empty.htm", "", k1},
                      {"/page.htm", test::chapterPages(70000, 8), k1},
                      {"/raw.bin", test::randomBytes(70000, 9), k0},
                      {"/#WINDOWS", test::randomBytes(200, 10), k0}},
                     1});
    return cases;
}

void expectVelmoReaderReads(const std::string& path, const std::vector<ChmFile>& files) {
    const Result<ChmReader> reader = ChmReader::open(path);
    ASSERT_TRUE(reader.ok()) << reader.error().message;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const Result<std::string> bytes = reader->read(it->name);
        ASSERT_TRUE(bytes.ok()) << it->name << ": " << bytes.error().message;
        EXPECT_TRUE(*bytes == it->bytes) << it->name;
    }
}

std::string extracted(mschm_decompressor* chmd, mschmd_file* file, const test::TempFolder& folder) {
    const std::string out = folder / "extracted";
    if (chmd->extract(chmd, file, out.c_str()) != MSPACK_ERR_OK) return "(not extracted)";
    return readFileBytes(out).valueOr("(not read)");
}

void expectLibmspackReads(const std::string& path, const std::vector<ChmFile>& files, const test::TempFolder& folder) {
    mschm_decompressor* chmd = mspack_create_chm_decompressor(nullptr);
    ASSERT_NE(chmd, nullptr);
    mschmd_header* listed = chmd->open(chmd, path.c_str());
    ASSERT_NE(listed, nullptr) << "error " << chmd->last_error(chmd);
    std::map<std::string, mschmd_file*> byName;
    for (mschmd_file* f = listed->files; f; f = f->next) byName[f->filename] = f;
    EXPECT_EQ(byName.size(), files.size());
    for (const ChmFile& f : files) {
        const auto found = byName.find(f.name);
        ASSERT_NE(found, byName.end()) << f.name;
        EXPECT_TRUE(extracted(chmd, found->second, folder) == f.bytes) << f.name;
    }
    chmd->close(chmd, listed);

    // A viewer opening one page reads only the headers and finds the page through the index.
    mschmd_header* headers = chmd->fast_open(chmd, path.c_str());
    ASSERT_NE(headers, nullptr) << "error " << chmd->last_error(chmd);
    for (const ChmFile& f : files) {
        mschmd_file found{}, foundUpper{};
        ASSERT_EQ(chmd->fast_find(chmd, headers, f.name.c_str(), &found, sizeof found), MSPACK_ERR_OK) << f.name;
        ASSERT_NE(found.section, nullptr) << "not found: " << f.name;
        EXPECT_EQ(found.section->id, static_cast<unsigned>(f.section)) << f.name;
        EXPECT_TRUE(extracted(chmd, &found, folder) == f.bytes) << f.name;
        // Names are looked up ignoring the case of ASCII letters.
        const std::string upper = upperAscii(f.name);
        ASSERT_EQ(chmd->fast_find(chmd, headers, upper.c_str(), &foundUpper, sizeof foundUpper), MSPACK_ERR_OK);
        EXPECT_TRUE(foundUpper.section == found.section && foundUpper.offset == found.offset &&
                    foundUpper.length == found.length)
            << upper;
        mschmd_file missing{};
        const std::string absent = f.name + "~";
        EXPECT_EQ(chmd->fast_find(chmd, headers, absent.c_str(), &missing, sizeof missing), MSPACK_ERR_OK);
        EXPECT_EQ(missing.section, nullptr) << absent;
    }
    chmd->close(chmd, headers);
    mspack_destroy_chm_decompressor(chmd);
}

TEST(ChmWriter, EveryReaderReadsEveryFileBack) {
    const test::TempFolder folder;
    for (const BookCase& c : bookCases()) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / "book.chm";
        ASSERT_TRUE(chm::writeChmFile(path, c.files).ok());
        const std::string book = readFileBytes(path).valueOr("");
        ASSERT_GE(book.size(), 0x78u + 0x54u);
        EXPECT_EQ(le32(book, 0x78 + 0x18), c.depth);
        expectVelmoReaderReads(path, c.files);
        expectLibmspackReads(path, c.files, folder);
        std::vector<std::pair<std::string, std::string>> expected;
        for (const ChmFile& f : c.files) expected.emplace_back(f.name, f.bytes);
        test::expectChmlibReads(path, expected);
    }
}

TEST(ChmWriter, SevenZipExtractsEveryFile) {
    const test::TempFolder folder;
    const std::vector<ChmFile> files = {{"/index.htm", test::chapterPages(120000, 11), k1},
                                        {"/第一章/目录.htm", test::chapterPages(3000, 12), k1},
                                        {"/images/封面.png", test::randomBytes(50000, 13), k0},
                                        {"/empty.htm", "", k1}};
    const std::string path = folder / "book.chm";
    ASSERT_TRUE(chm::writeChmFile(path, files).ok());
    const std::string into = folder / "out";
    const test::ProgramRun run = test::runProgram("/usr/bin/7z", {"x", "-y", "-o" + into, path});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const ChmFile& f : files) {
        const Result<std::string> bytes = readFileBytes(into + f.name);
        ASSERT_TRUE(bytes.ok()) << f.name << ": " << bytes.error().message;
        EXPECT_TRUE(*bytes == f.bytes) << f.name;
    }
}

// The language and the LZX settings reach the headers and the section's control data, where readers
// take them from; a book with a larger window still reads back.
TEST(ChmWriter, WritesTheLanguageAndTheLzxSettings) {
    const test::TempFolder folder;
    const std::vector<ChmFile> files = {{"/a.htm", test::chapterPages(300000, 14), k1}};
    chm::ChmWriteOptions options;
    options.languageId = 0x0409;
    options.lzx.windowBits = 17;
    options.lzx.resetIntervalFrames = 4;
    const std::string path = folder / "book.chm";
    ASSERT_TRUE(chm::writeChmFile(path, files, options).ok());
    const std::string book = readFileBytes(path).valueOr("");
    ASSERT_GE(book.size(), 0x78u + 0x54u);
    EXPECT_EQ(le32(book, 0x14), 0x0409u);
    EXPECT_EQ(le32(book, 0x78 + 0x30), 0x0409u);
    const Result<ChmReader> reader = ChmReader::open(path);
    ASSERT_TRUE(reader.ok());
    const Result<std::string> control = reader->read("::DataSpace/Storage/MSCompressed/ControlData");
    ASSERT_TRUE(control.ok());
    ASSERT_EQ(control->size(), 28u);
    EXPECT_EQ(le32(*control, 12), 4u);  // reset interval, in frames
    EXPECT_EQ(le32(*control, 16), 4u);  // window, in frames
    EXPECT_EQ(le32(*control, 20), 2u);  // what chmlib needs to count 4 frames per reset
    expectLibmspackReads(path, files, folder);
}

TEST(ChmWriter, RefusesNamesReadersCannotFindAndKeepsTheOldBook) {
    const struct {
        const char* what;
        std::vector<ChmFile> files;
    } cases[] = {
        {"no leading slash", {{"page.htm", "x", k1}}},
        {"only a slash", {{"/", "x", k1}}},
        {"a folder", {{"/pages/", "", k0}}},
        {"too long for chmlib", {{"/" + std::string(511, 'x'), "x", k1}}},
        {"code page 936 bytes", {{"/\xB5\xDA\xD2\xBB.htm", "x", k1}}},
        {"a NUL", {{std::string("/a\0b.htm", 8), "x", k1}}},
        {"a surrogate", {{"/\xED\xA0\x80.htm", "x", k1}}},
        {"names differing in letter case only", {{"/Index.htm", "1", k1}, {"/index.HTM", "2", k0}}},
    };
    const test::TempFolder folder;
    const std::string path = folder.write("book.chm", "the old book");
    for (const auto& c : cases) {
        EXPECT_FALSE(chm::writeChmFile(path, c.files).ok()) << c.what;
        EXPECT_EQ(readFileBytes(path).valueOr(""), "the old book") << c.what;
    }
    // The longest name that is allowed is written and found.
    const std::vector<ChmFile> longest = {{"/" + std::string(510, 'x'), "x", k1}};
    ASSERT_TRUE(chm::writeChmFile(path, longest).ok());
    expectLibmspackReads(path, longest, folder);
}

}  // namespace
}  // namespace velmo
