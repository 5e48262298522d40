#include "ebook/decompile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/chm_reader.h"
#include "platform/process.h"
#include "support/bounded_child.h"
#include "support/chm_inspect.h"
#include "support/chm_writer.h"
#include "support/recording_frontend.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::ChmBook;
using test::ChmBookEntry;
using test::ChmBookPlan;
using test::TempFolder;

constexpr std::uint64_t kAddressSpace = 1536ULL << 20;

DecompileReport decompile(const std::string& book, const std::string& target) {
    test::RecordingFrontend frontend;
    frontend.answers = {true};
    Result<DecompileReport> report = decompileEbook(book, target, frontend);
    EXPECT_TRUE(report.ok()) << report.error().message;
    return report.valueOr({});
}

std::set<std::string> names(const std::vector<DecompileProblem>& problems) {
    std::set<std::string> out;
    for (const DecompileProblem& p : problems) out.insert(p.name);
    return out;
}

// Exactly one LZX frame each, so damage to one frame is damage to one page.
std::string framePage(int i) {
    return "<html>" + std::string(ChmBook::kFrame - 13, static_cast<char>('a' + i)) + "</html>";
}

ChmBookPlan fourFramePages() {
    ChmBookPlan plan;
    plan.entries.push_back({"/stored.htm", "<p>stored</p>", 0});
    for (int i = 0; i < 4; ++i) plan.entries.push_back({"/p" + std::to_string(i) + ".htm", framePage(i)});
    return plan;
}

ChmBookPlan hugeLengths() {
    ChmBookPlan plan;
    plan.entries.push_back({"/honest0.htm", "<p>0</p>", 0});
    plan.entries.push_back({"/honest1.htm", "<p>1</p>", 1});
    for (int section : {0, 1})
        for (std::uint64_t length : {1ULL << 31, 1ULL << 33, 1ULL << 40, ~0ULL})
            plan.entries.push_back(
                {"/huge" + std::to_string(section) + "-" + std::to_string(length) + ".htm", "x", section, length});
    return plan;
}

ChmBookPlan climbingNames() {
    ChmBookPlan plan;
    for (const std::string& name :
         {std::string("/..foo/x.htm"), std::string("/...htm"), std::string("/../x.htm"), std::string("/a/../../x.htm"),
          std::string("/./x.htm"), std::string("//x.htm"), std::string("/a\\..\\..\\x.htm"), std::string("/c:x.htm"),
          std::string("/n\0.htm", 7)})
        plan.entries.push_back({name, "<p>" + name + "</p>", 0});
    return plan;
}

ChmBookPlan sixPages() {
    ChmBookPlan plan;
    for (int i = 0; i < 6; ++i)
        plan.entries.push_back({"/page" + std::to_string(i) + ".htm", "<p>" + std::to_string(i) + "</p>"});
    return plan;
}

std::string withByte(std::string bytes, std::uint64_t at, char value) {
    bytes[static_cast<std::size_t>(at)] = value;
    return bytes;
}

std::string lzxcVersion3() {
    ChmBookPlan plan = fourFramePages();
    plan.lzxcVersion = 3;
    return writeChmBook(plan).bytes;
}

// The block type bits of frame 1's block header changed from 011 (stored) to 000 (no such type).
std::string damagedFrame() {
    const ChmBook book = writeChmBook(fourFramePages());
    return withByte(book.bytes, book.frameStart(1) + 1, 0x00);
}

std::string cutShort(std::string bytes, std::size_t cut = 0) {
    bytes.resize(cut ? bytes.size() - cut : bytes.size() * 99 / 100);
    return bytes;
}

// Many entries that all claim the whole compressed section: each one read decodes it all again.
std::string overlappingEntries() {
    ChmBookPlan plan;
    std::string section(64 * ChmBook::kFrame, 'o');
    plan.entries.push_back({"/all.htm", section});
    for (int i = 0; i < 1000; ++i)
        plan.entries.push_back({"/again" + std::to_string(i) + ".htm", "", 1, section.size(), 0});
    return writeChmBook(plan).bytes;
}

struct CraftedBook {
    std::string name;
    std::string bytes;
    std::function<void(const TempFolder&)> prepare;  // what the sandbox holds before the decompile
};

std::vector<CraftedBook> craftedBooks() {
    ChmBookPlan hugeDirectory = sixPages();
    hugeDirectory.claimedDirectoryLength = 1ULL << 31;
    ChmBookPlan selfIndex = sixPages();
    selfIndex.selfPointingIndex = true;
    ChmBookPlan loop = sixPages();
    loop.entriesPerChunk = 2;
    loop.loopingChain = true;
    ChmBookPlan linkWay;
    linkWay.entries = {{"/link/newsub/x.htm", "<p>away</p>"}, {"/x.htm", "<p>x</p>"}};
    return {
        {"huge entry lengths", writeChmBook(hugeLengths()).bytes, {}},
        {"huge directory length", writeChmBook(hugeDirectory).bytes, {}},
        {"self-pointing index chunk", writeChmBook(selfIndex).bytes, {}},
        {"looping listing chain", writeChmBook(loop).bytes, {}},
        {"LZXC version 3", lzxcVersion3(), {}},
        {"damaged LZX frame", damagedFrame(), {}},
        {"cut short", cutShort(writeChmBook(fourFramePages()).bytes), {}},
        {"climbing names", writeChmBook(climbingNames()).bytes, {}},
        {"overlapping entries", overlappingEntries(), {}},
        {"link planted in the target", writeChmBook(linkWay).bytes,
         [](const TempFolder& dir) {
             fs::create_directories(dir / "elsewhere");
             fs::create_directories(dir / "out");
             fs::create_directory_symlink("../elsewhere", dir / "out/link");
             dir.write("victim.txt", "precious");
             fs::create_symlink("../victim.txt", dir / "out/x.htm");
         }},
    };
}

// Everything in the sandbox but the target, with the files' contents.
std::map<std::string, std::string> besideTheTarget(const TempFolder& dir) {
    std::map<std::string, std::string> seen;
    for (auto it = fs::recursive_directory_iterator(dir.path()); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), dir.path()).string();
        if (rel == "out") {
            it.disable_recursion_pending();
            continue;
        }
        seen[rel] = rel == "book.chm" ? "(the book)"
                    : it->is_regular_file() ? TempFolder::readFile(it->path().string())
                                            : std::string("(folder)");
    }
    return seen;
}

TEST(Decompile, ABookThisProjectDidNotWrite) {
    const std::string book = std::string(VELMO_TEST_DATA_DIR) + "/lcl.chm";
    ASSERT_TRUE(fs::exists(book)) << "run scripts/fetch-test-data first";
    TempFolder dir;
    const DecompileReport report = decompile(book, dir / "lcl");
    const std::size_t pages = test::chmPages(ChmReader::open(book).value()).size();
    EXPECT_GT(pages, 20000u);
    EXPECT_EQ(report.written, pages);
    EXPECT_TRUE(report.refused.empty());
    EXPECT_TRUE(report.damaged.empty());
    EXPECT_TRUE(report.failed.empty());
    EXPECT_TRUE(fs::exists(dir / "lcl/Default.hhc"));
    EXPECT_NE(dir.read("lcl/actnlist/tcustomaction-1.html").find("TCustomAction"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "lcl/#SYSTEM"));
}

TEST(Decompile, EntriesThatClimbOutAreRefused) {
    // chmcmd keeps "../outside.htm" of a project as "/../outside.htm".
    TempFolder dir;
    dir.write("outside.htm", "<html>outside</html>");
    dir.write("p/inside.htm", "<html>inside</html>");
    dir.write("p/book.hhp", "[OPTIONS]\r\ncompiled file=book.chm\r\nDefault topic=inside.htm\r\n\r\n[FILES]\r\ninside.htm\r\n../outside.htm\r\n");
    ASSERT_EQ(runAndWait({"chmcmd", "--no-html-scan", "book.hhp"}, RunOptions{dir / "log", dir / "p"})->exitCode, 0);
    ASSERT_TRUE(ChmReader::open(dir / "p/book.chm")->has("/../outside.htm"));

    fs::create_directories(dir / "target");
    const DecompileReport report = decompile(dir / "p/book.chm", dir / "target/book");
    EXPECT_EQ(report.refused, std::vector<std::string>{"/../outside.htm"});
    EXPECT_TRUE(fs::exists(dir / "target/book/inside.htm"));
    EXPECT_FALSE(fs::exists(dir / "target/outside.htm"));
    test::RecordingFrontend frontend;
    EXPECT_FALSE(decompileEbook(dir / "outside.htm", dir / "x", frontend).ok());
}

TEST(Decompile, OnlyWholeDotPartsClimb) {
    TempFolder dir;
    const std::string book = dir.write("book.chm", writeChmBook(climbingNames()).bytes);
    const DecompileReport report = decompile(book, dir / "out");
    EXPECT_EQ(dir.read("out/..foo/x.htm"), "<p>/..foo/x.htm</p>");
    EXPECT_EQ(dir.read("out/...htm"), "<p>/...htm</p>");
    EXPECT_EQ(report.written, 2u);
    EXPECT_EQ(std::set<std::string>(report.refused.begin(), report.refused.end()),
              (std::set<std::string>{"/../x.htm", "/a/../../x.htm", "/./x.htm", "//x.htm", "/a\\..\\..\\x.htm",
                                     "/c:x.htm", std::string("/n\0.htm", 7)}));
    EXPECT_EQ(besideTheTarget(dir).size(), 1u);  // the book alone
}

TEST(Decompile, LengthsTheBookDoesNotHoldAreDamagedPages) {
    TempFolder dir;
    const std::string book = dir.write("book.chm", writeChmBook(hugeLengths()).bytes);
    ASSERT_LT(fs::file_size(book), 65536u);
    const DecompileReport report = decompile(book, dir / "out");
    EXPECT_EQ(report.written, 2u);
    EXPECT_EQ(dir.read("out/honest0.htm"), "<p>0</p>");
    EXPECT_EQ(dir.read("out/honest1.htm"), "<p>1</p>");
    ASSERT_EQ(report.damaged.size(), 8u);
    for (const DecompileProblem& p : report.damaged) {
        EXPECT_FALSE(fs::exists(dir / ("out" + p.name))) << p.name;
        EXPECT_NE(p.reason.find("超出"), std::string::npos) << p.name << ": " << p.reason;
    }

    ChmBookPlan directory = sixPages();
    directory.claimedDirectoryLength = 1ULL << 31;
    dir.write("dir.chm", writeChmBook(directory).bytes);
    test::RecordingFrontend frontend;
    EXPECT_FALSE(decompileEbook(dir / "dir.chm", dir / "dir", frontend).ok());
    EXPECT_FALSE(fs::exists(dir / "dir"));
}

TEST(Decompile, DirectoryLinksAreNeverFollowed) {
    ChmBookPlan selfIndex = sixPages();
    selfIndex.selfPointingIndex = true;
    ChmBookPlan loop = sixPages();
    loop.entriesPerChunk = 2;
    loop.loopingChain = true;
    for (const ChmBookPlan& plan : {selfIndex, loop}) {
        TempFolder dir;
        const DecompileReport report = decompile(dir.write("book.chm", writeChmBook(plan).bytes), dir / "out");
        EXPECT_EQ(report.written, 6u);
        EXPECT_EQ(dir.read("out/page5.htm"), "<p>5</p>");
    }
}

TEST(Decompile, PagesThatDoNotDecompressAreNamedAndNotWritten) {
    struct Case {
        std::string what;
        std::string bytes;
        std::set<std::string> damaged;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"LZXC version 3", lzxcVersion3(), {"/p0.htm", "/p1.htm", "/p2.htm", "/p3.htm"}, "版本 3"},
        {"frame 1 damaged", damagedFrame(), {"/p1.htm"}, "损坏"},
        {"cut short by 1%", cutShort(writeChmBook(fourFramePages()).bytes), {"/p3.htm"}, "不完整"},
        // The decoder makes up two zero bytes where its input ends; a page must not end in them.
        {"cut short by one byte", cutShort(writeChmBook(fourFramePages()).bytes, 1), {"/p3.htm"}, "不完整"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const DecompileReport report = decompile(dir.write("book.chm", c.bytes), dir / "out");
        EXPECT_EQ(names(report.damaged), c.damaged) << c.what;
        for (const DecompileProblem& p : report.damaged)
            EXPECT_NE(p.reason.find(c.reason), std::string::npos) << p.reason;
        EXPECT_EQ(dir.read("out/stored.htm"), "<p>stored</p>") << c.what;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "/p" + std::to_string(i) + ".htm";
            if (c.damaged.count(name))
                EXPECT_FALSE(fs::exists(dir / ("out" + name))) << c.what << name;
            else
                EXPECT_EQ(dir.read("out" + name), framePage(i)) << c.what << name;
        }
    }
}

TEST(Decompile, ACompiledBookCutShortKeepsItsWholePages) {
    // Real LZX from the compiler: pages of digits that do not compress away, so the book spans many
    // frames and losing its last 1% loses some pages only.
    TempFolder dir;
    std::string project = "[OPTIONS]\r\ncompiled file=book.chm\r\nDefault topic=p00.htm\r\n\r\n[FILES]\r\n";
    std::map<std::string, std::string> pages;
    std::uint64_t seed = 1;
    for (int i = 0; i < 40; ++i) {
        std::string text = "<html>";
        for (int k = 0; k < 6000; ++k) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            text += static_cast<char>('0' + (seed >> 33) % 10);
        }
        const std::string name = (i < 10 ? "p0" : "p") + std::to_string(i) + ".htm";
        pages[name] = text + "</html>";
        dir.write("p/" + name, pages[name]);
        project += name + "\r\n";
    }
    dir.write("p/book.hhp", project);
    ASSERT_EQ(runAndWait({"chmcmd", "--no-html-scan", "book.hhp"}, RunOptions{dir / "log", dir / "p"})->exitCode, 0);
    const std::string book = dir.write("cut.chm", cutShort(TempFolder::readFile(dir / "p/book.chm")));

    const DecompileReport report = decompile(book, dir / "out");
    EXPECT_GE(report.damaged.size(), 1u);
    EXPECT_GE(report.written, 30u);
    for (const auto& [name, text] : pages) {
        if (names(report.damaged).count("/" + name))
            EXPECT_FALSE(fs::exists(dir / ("out/" + name))) << name;
        else
            EXPECT_EQ(dir.read("out/" + name), text) << name;
    }
}

TEST(Decompile, ALinkInTheTargetCarriesNothingOut) {
    TempFolder dir;
    ChmBookPlan plan;
    plan.entries = {{"/link/newsub/x.htm", "<p>away</p>"}, {"/x.htm", "<p>x</p>"}};
    const std::string book = dir.write("book.chm", writeChmBook(plan).bytes);
    fs::create_directories(dir / "elsewhere");
    fs::create_directories(dir / "out");
    fs::create_directory_symlink("../elsewhere", dir / "out/link");
    dir.write("victim.txt", "precious");
    fs::create_symlink("../victim.txt", dir / "out/x.htm");

    const DecompileReport report = decompile(book, dir / "out");
    EXPECT_EQ(report.refused, std::vector<std::string>{"/link/newsub/x.htm"});
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    EXPECT_EQ(dir.read("victim.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink(dir / "out/x.htm"));  // the link was replaced, not written through
    EXPECT_EQ(dir.read("out/x.htm"), "<p>x</p>");
}

TEST(Decompile, AFolderThatHoldsSomethingIsWrittenIntoOnlyWhenAllowed) {
    TempFolder dir;
    const std::string book = dir.write("book.chm", writeChmBook(sixPages()).bytes);
    dir.write("out/keep.txt", "mine");
    test::RecordingFrontend no;
    EXPECT_FALSE(decompileEbook(book, dir / "out", no).ok());
    EXPECT_EQ(no.questions.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), {}), 1);

    test::RecordingFrontend yes;
    yes.answers = {true};
    EXPECT_EQ(decompileEbook(book, dir / "out", yes).value().written, 6u);
    EXPECT_EQ(dir.read("out/keep.txt"), "mine");

    fs::create_directories(dir / "empty");
    test::RecordingFrontend none;
    EXPECT_EQ(decompileEbook(book, dir / "empty", none).value().written, 6u);
    EXPECT_TRUE(none.questions.empty());
}

TEST(Decompile, DefaultTargetIsNeverTheBooksOwnFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/b/电子书.chm", "/b/电子书"},       {"/b/Book.CHM", "/b/Book"},   {"/b/book", "/b/book_files"},
        {"/b/book.txt", "/b/book.txt_files"}, {"/b/.chm", "/b/.chm_files"}, {"book", "book_files"}};
    for (const auto& [book, target] : cases) EXPECT_EQ(decompileTarget(book), target) << book;
}

TEST(Decompile, EveryCraftedBookEndsQuicklyInBoundedMemoryAndStaysInItsTarget) {
    for (const CraftedBook& crafted : craftedBooks()) {
        TempFolder dir;
        const std::string book = dir.write("book.chm", crafted.bytes);
        if (crafted.prepare) crafted.prepare(dir);
        const auto before = besideTheTarget(dir);
        const test::ChildEnd end = test::runBounded(
            [&] {
                test::RecordingFrontend frontend;
                frontend.answers = {true};
                return decompileEbook(book, dir / "out", frontend).ok() || crafted.name == "huge directory length" ? 0
                                                                                                                   : 1;
            },
            kAddressSpace, 60);
        EXPECT_TRUE(end.exited && end.code == 0)
            << crafted.name << ": ended " << (end.exited ? "with " : "by signal ") << end.code;
        EXPECT_LT(end.seconds, 15.0) << crafted.name;
        EXPECT_LT(end.peakBytes, kAddressSpace) << crafted.name;
        EXPECT_EQ(besideTheTarget(dir), before) << crafted.name;
        std::printf("%-28s %6.2f s  peak %5llu MiB\n", crafted.name.c_str(), end.seconds,
                    static_cast<unsigned long long>(end.peakBytes >> 20));
    }
}

TEST(Decompile, OverlappingEntriesCostBoundedDecoding) {
    TempFolder dir;
    const DecompileReport report = decompile(dir.write("book.chm", overlappingEntries()), dir / "out");
    // 2 MiB of section, 1001 entries claiming it: without a bound 2 GiB would be decoded and written.
    EXPECT_GE(report.written, 2u);
    EXPECT_LE(report.written, 40u);
    EXPECT_EQ(report.written + report.damaged.size(), 1001u);
    EXPECT_NE(report.damaged.back().reason.find("过多"), std::string::npos) << report.damaged.back().reason;
}

TEST(Decompile, EveryEntryOfABookWithManyDirectoryChunks) {
    // chmcmd records the directory's first listing chunk wrongly; a reader that follows that record
    // loses the first chunk's entries (some 160 names) and a decompile would miss those pages.
    TempFolder dir;
    std::string project = "[OPTIONS]\r\ncompiled file=big.chm\r\nDefault topic=p0000.htm\r\n\r\n[FILES]\r\n";
    for (int i = 0; i < 600; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%04d.htm", i);
        dir.write(std::string("p/") + name, "<html>" + std::to_string(i) + "</html>");
        project += std::string(name) + "\r\n";
    }
    dir.write("p/big.hhp", project);
    ASSERT_EQ(runAndWait({"chmcmd", "--no-html-scan", "big.hhp"}, RunOptions{dir / "log", dir / "p"})->exitCode, 0);
    const DecompileReport report = decompile(dir / "p/big.chm", dir / "out");
    for (int i : {0, 1, 150, 599}) {
        char name[16];
        std::snprintf(name, sizeof name, "p%04d.htm", i);
        EXPECT_EQ(dir.read(std::string("out/") + name), "<html>" + std::to_string(i) + "</html>") << name;
    }
    EXPECT_GE(report.written, 600u);
}

}  // namespace
}  // namespace velmo
