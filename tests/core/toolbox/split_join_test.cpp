#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "support/recording_frontend.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "toolbox/file_joiner.h"
#include "toolbox/file_splitter.h"
#include "toolbox/join_scripts.h"
#include "toolbox/piece_names.h"

namespace velmo {
namespace {

using test::RecordingFrontend;
using test::TempFolder;
namespace fs = std::filesystem;

std::string randomBytes(std::size_t size, unsigned seed = 7) {
    std::mt19937 gen(seed);
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(gen());
    return data;
}

// Everything a folder holds, hidden entries included, by name.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a join script with sh from another folder, as a user would.
test::ProgramRun runJoinScript(const std::string& script, const std::string& from) {
    fs::create_directories(from);
    return test::runProgram("/bin/sh", {"-c", "cd \"$1\" && exec sh \"$2\"", "sh", from, script});
}

std::vector<std::string> piecesIn(const std::string& folder) {
    std::vector<std::string> pieces;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".whb") pieces.push_back(entry.path().string());
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

TEST(PieceNames, SizeFromTheSizeBox) {
    struct Case {
        std::string text;
        double kilobytes;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {"1413", 1413, 1446912},
        {"1.5", 1.5, 1536},
        {" 2K", 2, 2048},
        {"1.00048828125", 1.00048828125, 1024},  // 1024.5 rounds to the even 1024
        {"1.00146484375", 1.00146484375, 1026},  // 1025.5 rounds to the even 1026
        {"abc", 0, 0},
        {"0.9", 0.9, 0},
        {"-5", -5, 0},
    };
    for (const Case& c : cases) {
        const PieceSize size = parsePieceSize(c.text);
        EXPECT_DOUBLE_EQ(size.kilobytes, c.kilobytes) << c.text;
        EXPECT_EQ(size.bytes, c.bytes) << c.text;
    }
    EXPECT_EQ(formatKilobytes(1446912), "1413");
    EXPECT_EQ(formatKilobytes(1536), "1.5");
}

TEST(PieceNames, NamesWrittenAndRead) {
    EXPECT_EQ(pieceFileName("a.txt", 1), "a.txt.00001.whb");
    EXPECT_EQ(pieceFileName("a.txt", 10), "a.txt.00010.whb");
    EXPECT_EQ(pieceFileName("a.txt", 10000), "a.txt.10000.whb");
    EXPECT_EQ(pieceFileName("a.txt", 123456), "a.txt.123456.whb");

    struct Case {
        std::string name;
        bool valid;
        std::string fileName;
        std::uint64_t number;
    };
    const Case cases[] = {
        {"a.txt.00001.whb", true, "a.txt", 1},
        {"文件.00010.WHB", true, "文件", 10},
        {"x.123456.whb", true, "x", 123456},
        {"a.txt.0001.whb", false, "", 0},
        {"a.txt.000001.whb", false, "", 0},
        {"a.txt.00000.whb", false, "", 0},
        {".00001.whb", false, "", 0},
        {"a.txt.0000a.whb", false, "", 0},
        {"a.txt.00001.bin", false, "", 0},
        {"whb", false, "", 0},
        {"a.1234567890123456789.whb", false, "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<PieceName> parsed = parsePieceName(c.name);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.name;
        if (!c.valid) continue;
        EXPECT_EQ(parsed->fileName, c.fileName);
        EXPECT_EQ(parsed->number, c.number);
    }
    EXPECT_TRUE(IsTheSameFilePart("Report.doc.00001.whb", "report.DOC.00002.whb"));
    EXPECT_FALSE(IsTheSameFilePart("a.doc.00001.whb", "b.doc.00001.whb"));
    EXPECT_FALSE(IsTheSameFilePart("a.doc.00001.whb", "a.doc"));
}

TEST(PieceNames, JoinOrderIsCompleteAndByNumber) {
    // Name order puts piece 100000 before 99999; the number decides.
    const std::vector<std::string> names = {pieceFileName("f", 100000), pieceFileName("f", 99999)};
    std::vector<std::string> many;
    for (std::uint64_t n = 1; n <= 100000; ++n) many.push_back(pieceFileName("f", n));
    std::sort(many.begin(), many.end());
    Result<std::vector<std::size_t>> order = orderPieces(many);
    ASSERT_TRUE(order.ok());
    EXPECT_EQ(many[order->at(99998)], names[1]);
    EXPECT_EQ(many[order->at(99999)], names[0]);

    struct Case {
        std::vector<std::string> names;
        std::string messageStart;
    };
    const Case refused[] = {
        {{"f.00001.whb", "f.00003.whb"}, "分割碎片不完整,缺少:\r\n\r\nf.00002.whb"},
        {{"f.00002.whb"}, "分割碎片不完整,缺少:\r\n\r\nf.00001.whb"},
        {{"f.00001.whb", "F.00001.whb"}, "列表中有两个同号的分割碎片"},
        {{"f.00001.whb", "g.00002.whb"}, "当前列表中至少含有两个文件的 分割碎片! 或者文件非法！\r\n\r\n请手工移走"},
        {{"f.whb"}, "当前列表中至少含有两个文件的 分割碎片!"},
    };
    for (const Case& c : refused) {
        Result<std::vector<std::size_t>> result = orderPieces(c.names);
        ASSERT_FALSE(result.ok()) << c.names[0];
        EXPECT_EQ(result.error().message.rfind(c.messageStart, 0), 0u) << result.error().message;
    }
}

TEST(JoinScripts, BatchFileQuotesWhatCmdExpandsAndNeverTakesWhatItCannotQuote) {
    struct Case {
        std::string fileName;
        std::string line;  // empty: the batch file only points to the shell script
    };
    const Case cases[] = {
        {"a b", R"(copy/B "a b.00001.whb"+"a b.00002.whb" "a b")"},
        {"100%.txt", R"(copy/B "100%%.txt.00001.whb"+"100%%.txt.00002.whb" "100%%.txt")"},
        {"a&b|c<d>e^f", R"(copy/B "a&b|c<d>e^f.00001.whb"+"a&b|c<d>e^f.00002.whb" "a&b|c<d>e^f")"},
        {"a\r\ndel *.*", ""},
        {"say \"hi\" & del x", ""},
        {"tab\there", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const std::vector<std::string> names = {pieceFileName(c.fileName, 1), pieceFileName(c.fileName, 2)};
        const std::string text = joinBatchText(c.fileName, names);
        if (!c.line.empty()) {
            EXPECT_EQ(text, c.line);
            EXPECT_EQ(parseJoinBatchText(text), 2u);
            continue;
        }
        EXPECT_EQ(text.find(c.fileName), std::string::npos);
        EXPECT_EQ(text.find("copy"), std::string::npos);
        EXPECT_EQ(parseJoinBatchText(text), std::nullopt);
    }
}

TEST(JoinScripts, TheRecordIsReadOnlyFromTheLinesBeforeAnyName) {
    const std::vector<std::string> names = {"f.00001.whb", "f.00002.whb", "f.00003.whb"};
    const std::optional<SplitRecord> written = parseJoinShellScript(joinShellScript("f", names, 2500));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->pieces, 3u);
    EXPECT_EQ(written->totalBytes, 2500u);

    // A name with a line break cannot pose as the record.
    const std::string sneaky = "x\npieces=1\nsize=5\n";
    const std::optional<SplitRecord> own = parseJoinShellScript(joinShellScript(sneaky, {pieceFileName(sneaky, 1), pieceFileName(sneaky, 2)}, 9));
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->pieces, 2u);
    EXPECT_EQ(own->totalBytes, 9u);

    const std::string refused[] = {
        "#!/bin/sh\n# 把本文件夹中的分割碎片合并为 f\nset -e\ncat -- 'f.00001.whb' > 'f'\n",  // an earlier version's
        "#!/bin/sh\ntarget='x\npieces=1\nsize=5\n'\n",
        "#!/bin/sh\npieces=0\nsize=0\n",
        "#!/bin/sh\npieces=3x\nsize=5\n",
        "#!/bin/sh\npieces=3\n",
    };
    for (const std::string& text : refused) EXPECT_EQ(parseJoinShellScript(text), std::nullopt) << text;
    EXPECT_EQ(parseJoinBatchText(R"(copy/B "a.00001.whb"+"a.00002.whb")"), std::nullopt);
    EXPECT_EQ(parseJoinBatchText("echo hi"), std::nullopt);
}

class SplitJoin : public ::testing::Test {
protected:
    BatchReport split(const std::vector<std::string>& sources, const std::string& size, bool keep = true) {
        return runSplitBatch({sources, dir / "save", size, keep}, fe);
    }
    BatchReport join(const std::vector<std::string>& pieces, const std::string& save) {
        fs::create_directories(save);
        return runJoinBatch({pieces, save}, fe);
    }

    TempFolder dir;
    RecordingFrontend fe;
};

TEST_F(SplitJoin, PiecesScriptsAndJoinRebuildTheFile) {
    const std::string data = randomBytes(3 * 1024 + 1);
    const std::string source = dir.write("src/data.bin", data);
    ASSERT_TRUE(split({source}, "1", false).allWritten());
    EXPECT_FALSE(fs::exists(source));  // deleted once every piece was written

    const std::string folder = dir / "save/data.bin";
    const std::vector<std::string> pieces = piecesIn(folder);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(fs::file_size(pieces[3]), 1u);
    EXPECT_EQ(TempFolder::readFile(folder + "/data.binJoin.bat"),
              R"(copy/B "data.bin.00001.whb"+"data.bin.00002.whb"+"data.bin.00003.whb"+"data.bin.00004.whb" "data.bin")"
              "\r\n");
    EXPECT_EQ(fe.captions, (std::vector<std::string>{"正在处理......", "正在处理第 1 个", "处理完毕!"}));

    ASSERT_EQ(std::system(("'" + folder + "/data.binJoin.sh'").c_str()), 0);  // runs from any folder
    EXPECT_EQ(TempFolder::readFile(folder + "/data.bin"), data);

    ASSERT_TRUE(join(pieces, dir / "joined").allWritten());
    EXPECT_EQ(dir.read("joined/data.bin"), data);
    EXPECT_EQ(fe.messages.back(), "合并成功,祝贺你!");
}

TEST_F(SplitJoin, LargeFileStreamsThroughManyBuffers) {
    const std::string data = randomBytes((5 << 20) + 123);
    const std::string source = dir.write("big", data);
    ASSERT_TRUE(split({source}, "2048").allWritten());
    const std::vector<std::string> pieces = piecesIn(dir / "save/big");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(fs::file_size(pieces[0]), 2u << 20);
    ASSERT_TRUE(join({pieces[2], pieces[0], pieces[1]}, dir / "joined").allWritten());  // list order does not matter
    EXPECT_EQ(dir.read("joined/big"), data);
}

TEST_F(SplitJoin, SplittingAgainLeavesExactlyTheNewSet) {
    const std::string data = randomBytes(4096);
    const std::string source = dir.write("f", data);
    ASSERT_TRUE(split({source}, "1").allWritten());
    ASSERT_EQ(piecesIn(dir / "save/f").size(), 4u);
    dir.write("save/f/.velmo-split-Ab3dE9/f.00001.whb", "what a killed split left");
    ASSERT_TRUE(split({source}, "3").allWritten());  // coarser: the old pieces 3 and 4 must go
    EXPECT_EQ(entriesOf(dir / "save/f"),
              (std::vector<std::string>{"f.00001.whb", "f.00002.whb", "fJoin.bat", "fJoin.sh"}));
    std::vector<std::string> pieces = piecesIn(dir / "save/f");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(fs::file_size(pieces[0]), 3072u);
    ASSERT_TRUE(split({source}, "2").allWritten());
    pieces = piecesIn(dir / "save/f");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(fs::file_size(pieces[1]), 2048u);
    ASSERT_TRUE(join(pieces, dir / "j").allWritten());
    EXPECT_EQ(dir.read("j/f"), data);
}

TEST_F(SplitJoin, SplitChecksAndSkips) {
    const std::string small = dir.write("small.txt", "tiny");
    const std::string piece = dir.write("old.00001.whb", "x");
    for (const std::string size : {"0.5", "abc"}) {
        fe.clear();
        EXPECT_TRUE(split({small}, size).refused);
        EXPECT_EQ(fe.messages, std::vector<std::string>{"你设置的太小了！"});
    }
    fe.clear();
    EXPECT_TRUE(runSplitBatch({{small}, "  ", "1413", true}, fe).refused);
    EXPECT_EQ(fe.messages, std::vector<std::string>{"请设置保存路径!"});

    fe.clear();
    const BatchReport report = split({piece, small}, "1413");
    EXPECT_EQ(report.skipped, 2);
    EXPECT_EQ(fe.messages, std::vector<std::string>{"你的设置: 1413K 相对于文件： \r\n\r\n" + small +
                                                    "\r\n\r\n太大了,批量分割时请注意文件大小!"});
    EXPECT_TRUE(fs::is_directory(dir / "save/small.txt"));  // the folder comes before the size check
    EXPECT_FALSE(fs::exists(dir / "save/old.00001.whb"));
    EXPECT_EQ(dir.read("small.txt"), "tiny");
}

TEST_F(SplitJoin, JoinRefusesIncompleteOrMixedPiecesAndWritesNothing) {
    ASSERT_TRUE(split({dir.write("a", randomBytes(3000, 1)), dir.write("b", randomBytes(3000, 2))}, "1").allWritten());
    const std::vector<std::string> a = piecesIn(dir / "save/a");
    const std::vector<std::string> b = piecesIn(dir / "save/b");

    struct Case {
        std::vector<std::string> pieces;
        std::string messageStart;
    };
    const Case cases[] = {
        {{a[0], a[2]}, "分割碎片不完整,缺少:"},
        {{a[0], b[1], a[2]}, "当前列表中至少含有两个文件的 分割碎片!"},
        {{a[0], dir.write("other/a.00002.whb", "short"), a[2]}, "分割碎片的大小不一致"},
    };
    for (const Case& c : cases) {
        fe.clear();
        const BatchReport report = join(c.pieces, dir / "joined");
        EXPECT_EQ(report.failures.size(), 1u);
        ASSERT_EQ(fe.messages.size(), 1u);
        EXPECT_EQ(fe.messages[0].rfind(c.messageStart, 0), 0u) << fe.messages[0];
        EXPECT_EQ(fe.icons[0], MessageIcon::Critical);
        EXPECT_FALSE(fs::exists(dir / "joined/a"));
    }
}

TEST_F(SplitJoin, JoinIntoTheSaveFolderOfTheSplitLandsBesideThePieces) {
    const std::string data = randomBytes(2500);
    ASSERT_TRUE(split({dir.write("doc.pdf", data)}, "1").allWritten());
    // save/doc.pdf is the pieces' folder, so the joined file cannot take that name there.
    const BatchReport report = join(piecesIn(dir / "save/doc.pdf"), dir / "save");
    ASSERT_TRUE(report.allWritten());
    EXPECT_EQ(report.outputs, std::vector<std::string>{dir / "save/doc.pdf/doc.pdf"});
    EXPECT_EQ(dir.read("save/doc.pdf/doc.pdf"), data);
    EXPECT_EQ(fe.messages.back(), "合并成功,祝贺你!");
}

TEST_F(SplitJoin, NamesReachTheShellScriptOnlyQuoted) {
    const std::string names[] = {
        "a\n-x $(touch PWNED) `touch PWNED2`.bin",
        "-n 'it''s'; touch PWNED.bin",
        "$HOME & %PATH% \\ *.bin\n",
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(i);
        const std::string data = randomBytes(2500, static_cast<unsigned>(i));
        const std::string source = dir.write("src/" + names[i], data);
        ASSERT_TRUE(split({source}, "1").allWritten());
        const std::string folder = dir / ("save/" + names[i]);
        const test::ProgramRun run = runJoinScript(folder + "/" + names[i] + "Join.sh", dir / "elsewhere");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(TempFolder::readFile(folder + "/" + names[i]), data);
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        EXPECT_NE(entry.path().filename(), "PWNED");
        EXPECT_NE(entry.path().filename(), "PWNED2");
    }
}

TEST_F(SplitJoin, JoinChecksTheSetAgainstItsScripts) {
    const std::string data = randomBytes(5 * 1024 + 500);
    const std::string folder = dir / "save/f";
    auto piece = [&](int n) { return folder + "/" + pieceFileName("f", static_cast<std::uint64_t>(n)); };
    struct Case {
        std::string name;
        std::function<void()> change;
        std::string messageStart;
    };
    const Case cases[] = {
        {"the last pieces are missing",
         [&] {
             fs::remove(piece(5));
             fs::remove(piece(6));
         },
         "分割碎片不完整,缺少:\r\n\r\nf.00005.whb"},
        {"the scripts are missing",
         [&] {
             fs::remove(folder + "/fJoin.sh");
             fs::remove(folder + "/fJoin.bat");
         },
         "找不到分割时写下的合并脚本 fJoin.sh 或 fJoin.bat"},
        {"the last piece is cut short", [&] { fs::resize_file(piece(6), 100); }, "分割碎片与分割时记下的不符(应为 6 个碎片,共 5620 字节)"},
        {"a piece more than the split made",
         [&] {
             fs::resize_file(piece(6), 1024);
             dir.write("save/f/f.00007.whb", "x");
         },
         "分割碎片与分割时记下的不符"},
        {"only the batch file of an earlier version, and a piece missing",
         [&] {
             fs::remove(folder + "/fJoin.sh");
             fs::remove(piece(6));
         },
         "分割碎片不完整,缺少:\r\n\r\nf.00006.whb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        ASSERT_TRUE(split({dir.write("f", data)}, "1").allWritten());
        c.change();
        fe.clear();
        const BatchReport report = join(piecesIn(folder), dir / "joined");
        EXPECT_EQ(report.failures.size(), 1u);
        ASSERT_EQ(fe.messages.size(), 1u);
        EXPECT_EQ(fe.messages[0].rfind(c.messageStart, 0), 0u) << fe.messages[0];
        EXPECT_FALSE(fs::exists(dir / "joined/f"));
        if (fs::exists(folder + "/fJoin.sh")) {  // the script refuses the same sets, and leaves nothing either
            const std::vector<std::string> before = entriesOf(folder);
            EXPECT_NE(runJoinScript(folder + "/fJoin.sh", dir / "elsewhere").exitCode, 0);
            EXPECT_EQ(entriesOf(folder), before);
        }
    }

    // A whole set of an earlier version, which wrote no record into its shell script, still joins.
    fs::remove_all(folder);
    ASSERT_TRUE(split({dir.write("f", data)}, "1").allWritten());
    fs::remove(folder + "/fJoin.sh");
    fe.clear();
    ASSERT_TRUE(join(piecesIn(folder), dir / "joined").allWritten());
    EXPECT_EQ(dir.read("joined/f"), data);
}

TEST_F(SplitJoin, ACancelledSplitLeavesNothingAndKeepsTheEarlierSet) {
    const std::string earlier = randomBytes(3000, 1);
    const std::string source = dir.write("f", earlier);
    ASSERT_TRUE(split({source}, "1").allWritten());
    const std::vector<std::string> earlierSet = entriesOf(dir / "save/f");
    ASSERT_EQ(earlierSet.size(), 5u);  // three pieces, two scripts

    const std::string changed = randomBytes(6000, 2);
    dir.write("f", changed);
    int calls = 0;
    fe.onResponsive = [&] { fe.cancelled = ++calls == 4; };  // before the third piece
    fe.clear();
    const BatchReport report = split({source}, "1", false);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(dir.read("f"), changed);
    EXPECT_EQ(entriesOf(dir / "save/f"), earlierSet);  // no new piece, no staging folder
    EXPECT_EQ(std::count(fe.captions.begin(), fe.captions.end(), "处理完毕!"), 0);

    fe.cancelled = false;
    fe.onResponsive = nullptr;
    ASSERT_TRUE(join(piecesIn(dir / "save/f"), dir / "joined").allWritten());
    EXPECT_EQ(dir.read("joined/f"), earlier);
}

}  // namespace
}  // namespace velmo
