// What every toolbox batch promises about its sources: one is deleted only while it is still the file
// that was read; one that is gone before it is read is a failure naming it; and a batch with a
// failure never closes with its success text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "toolbox/chinese_script.h"
#include "toolbox/file_encryptor.h"
#include "toolbox/file_splitter.h"
#include "toolbox/page_tools.h"
#include "toolbox/password_sealer.h"
#include "toolbox/source_removal.h"

namespace velmo {
namespace {

using test::RecordingFrontend;
using test::TempFolder;
namespace fs = std::filesystem;

constexpr SealParameters kFast{1, 8, 1024};

void append(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

void setModified(const std::string& path, std::timespec when) {
    const std::timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

bool showedSuccess(const RecordingFrontend& fe) {
    for (const std::string text : {"处理完毕!", "祝贺你,处理完毕！", "祝贺你，处理完毕！", "合并成功,祝贺你!"}) {
        if (std::count(fe.messages.begin(), fe.messages.end(), text) ||
            std::count(fe.captions.begin(), fe.captions.end(), text))
            return true;
    }
    return false;
}

bool showedMessageWith(const RecordingFrontend& fe, const std::string& part) {
    return std::any_of(fe.messages.begin(), fe.messages.end(),
                       [&](const std::string& m) { return m.find(part) != std::string::npos; });
}

// One toolbox batch, run over sources in dir/src into dir/out.
struct Tool {
    using Batch =
        std::function<BatchReport(const TempFolder&, const std::vector<std::string>&, bool keep, RecordingFrontend&)>;

    std::string name;
    bool deletesSources;
    std::string sourceSuffix;  // what a source's name must end in
    Batch batch;
    std::function<std::string(const TempFolder&, const std::string& name)> output;  // there once it is written

    BatchReport run(const TempFolder& dir, const std::vector<std::string>& sources, bool keep,
                    RecordingFrontend& fe) const {
        fs::create_directories(dir / "out");  // as the command line makes it
        return batch(dir, sources, keep, fe);
    }
};

std::vector<Tool> tools() {
    auto encrypting = [](CryptDirection direction) {
        return [direction](const TempFolder& dir, const std::vector<std::string>& sources, bool keep,
                           RecordingFrontend& fe) {
            EncryptBatch batch;
            batch.sources = sources;
            batch.saveFolder = dir / "out";
            batch.password = batch.confirmation = "pw";
            batch.direction = direction;
            batch.keepSource = keep;
            batch.parameters = kFast;
            return runEncryptBatch(batch, fe);
        };
    };
    auto same = [](const TempFolder& dir, const std::string& name) { return dir / ("out/" + name); };
    return {
        {"split", true, "",
         [](const TempFolder& dir, const std::vector<std::string>& sources, bool keep, RecordingFrontend& fe) {
             return runSplitBatch({sources, dir / "out", "1", keep}, fe);
         },
         [](const TempFolder& dir, const std::string& name) { return dir / ("out/" + name + "/" + name + "Join.sh"); }},
        {"encrypt", true, "", encrypting(CryptDirection::Encrypt),
         [](const TempFolder& dir, const std::string& name) { return dir / ("out/" + name + ".qrz"); }},
        {"decrypt", true, ".qrz", encrypting(CryptDirection::Decrypt),
         [](const TempFolder& dir, const std::string& name) { return dir / ("out/" + name.substr(0, name.size() - 4)); }},
        {"squeeze", true, "",
         [](const TempFolder& dir, const std::vector<std::string>& sources, bool keep, RecordingFrontend& fe) {
             return runSqueezeBatch({sources, dir / "out", keep, false}, fe);
         },
         same},
        {"replace", true, "",
         [](const TempFolder& dir, const std::vector<std::string>& sources, bool keep, RecordingFrontend& fe) {
             return runReplaceBatch({sources, dir / "out", keep, false}, "a", "b", fe);
         },
         same},
        {"s2t", false, "",
         [](const TempFolder& dir, const std::vector<std::string>& sources, bool, RecordingFrontend& fe) {
             return runScriptBatch({sources, dir / "out", ScriptDirection::ToTraditional}, fe);
         },
         same},
    };
}

// A source the tool takes: 3000 bytes of text, sealed for the decrypting tool.
std::string makeSource(const Tool& tool, const TempFolder& dir, const std::string& name) {
    const std::string text(3000, 'a');
    if (tool.sourceSuffix.empty()) return dir.write("src/" + name, text);
    const std::string plain = dir.write("plain/" + name, text);
    fs::create_directories(dir / "src");
    PasswordSealer sealer("pw", kFast);
    EXPECT_TRUE(sealer.seal(plain, dir / ("src/" + name + tool.sourceSuffix)).ok());
    return dir / ("src/" + name + tool.sourceSuffix);
}

TEST(SourceRemoval, DeletesOnlyAFileInTheStateItWasRead) {
    struct Case {
        std::string name;
        std::function<void(const std::string& source, const SourceSnapshot&)> change;
        bool removed;
    };
    const Case cases[] = {
        {"unchanged", [](const std::string&, const SourceSnapshot&) {}, true},
        {"grew", [](const std::string& source, const SourceSnapshot&) { append(source, std::string(24, 'x')); },
         false},
        {"rewritten, and only the nanoseconds of its time tell",
         [](const std::string& source, const SourceSnapshot& was) {
             setModified(source, {was.modified.tv_sec, (was.modified.tv_nsec + 1) % 1000000000});
         },
         false},
        {"replaced by another file of the same size and time",
         [](const std::string& source, const SourceSnapshot& was) {
             const std::string other = source + ".new";
             std::ofstream(other, std::ios::binary) << std::string(was.size, 'y');
             setModified(other, was.modified);
             fs::rename(other, source);
         },
         false},
        {"taken away by someone else", [](const std::string& source, const SourceSnapshot&) { fs::remove(source); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string source = dir.write("source", "original");
        const std::string output = dir.write("output", "done");
        Result<SourceSnapshot> snapshot = takeSourceSnapshot(source);
        ASSERT_TRUE(snapshot.ok());
        c.change(source, *snapshot);
        const std::string before = fs::exists(source) ? dir.read("source") : "";
        const Status removed = removeSource(*snapshot, {output});
        EXPECT_EQ(removed.ok(), c.removed) << (removed.ok() ? "" : removed.error().message);
        if (!c.removed) {
            EXPECT_EQ(dir.read("source"), before);
            EXPECT_NE(removed.error().message.find(source), std::string::npos);
        } else {
            EXPECT_FALSE(fs::exists(source));
        }
    }

    TempFolder dir;
    const std::string source = dir.write("source", "original");
    EXPECT_FALSE(removeSource(takeSourceSnapshot(source).value(), {dir / "never-written"}).ok());
    EXPECT_TRUE(fs::exists(source));
    EXPECT_EQ(takeSourceSnapshot(dir / "missing").error().message, "文件未找到: " + (dir / "missing"));
}

TEST(SourceRemoval, InPlaceReplacementLeavesAChangedSourceAsItIs) {
    TempFolder dir;
    const std::string source = dir.write("page.htm", "old");
    SourceSnapshot snapshot = takeSourceSnapshot(source).value();
    ASSERT_TRUE(replaceSourceIfUnchanged(snapshot, "new").ok());
    EXPECT_EQ(dir.read("page.htm"), "new");

    snapshot = takeSourceSnapshot(source).value();
    append(source, " and more");
    EXPECT_FALSE(replaceSourceIfUnchanged(snapshot, "processed").ok());
    EXPECT_EQ(dir.read("page.htm"), "new and more");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);  // no temporary file left
}

TEST(ToolboxBatches, ASourceThatChangesBeforeItsDeletionIsKept) {
    for (const Tool& tool : tools()) {
        if (!tool.deletesSources) continue;
        SCOPED_TRACE(tool.name);
        TempFolder dir;
        RecordingFrontend fe;
        const std::string source = makeSource(tool, dir, "doc.txt");
        const std::string original = TempFolder::readFile(source);
        const std::string output = tool.output(dir, fs::path(source).filename().string());
        // The batch's last look at the front end before a deletion comes after the output is written;
        // a writer that appends right then is what the source check is for.
        bool appended = false;
        fe.onResponsive = [&] {
            if (!appended && fs::exists(output)) {
                append(source, std::string(24, 'z'));
                appended = true;
            }
        };
        const BatchReport report = tool.run(dir, {source}, false, fe);
        ASSERT_TRUE(appended);
        EXPECT_EQ(TempFolder::readFile(source), original + std::string(24, 'z'));
        ASSERT_EQ(report.failures.size(), 1u);
        EXPECT_EQ(report.failures[0].path, source);
        EXPECT_TRUE(showedMessageWith(fe, "源文件在处理期间被改动过")) << ::testing::PrintToString(fe.messages);
        EXPECT_FALSE(showedSuccess(fe));

        // Left alone, the same batch deletes the source and closes with its success text.
        TempFolder again;
        RecordingFrontend quiet;
        const std::string other = makeSource(tool, again, "doc.txt");
        EXPECT_TRUE(tool.run(again, {other}, false, quiet).allWritten());
        EXPECT_FALSE(fs::exists(other));
        EXPECT_TRUE(showedSuccess(quiet));
    }
}

TEST(ToolboxBatches, ASourceGoneBeforeItIsReadIsAFailureNamingIt) {
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.name);
        TempFolder dir;
        RecordingFrontend fe;
        const std::string first = makeSource(tool, dir, "first.txt");
        const std::string second = makeSource(tool, dir, "second.txt");
        fe.onResponsive = [&] { fs::remove(second); };  // after the list was made, before the file is read
        const BatchReport report = tool.run(dir, {first, second}, true, fe);
        EXPECT_TRUE(fs::exists(tool.output(dir, fs::path(first).filename().string())));
        ASSERT_EQ(report.failures.size(), 1u);
        EXPECT_EQ(report.failures[0].path, second);
        EXPECT_TRUE(showedMessageWith(fe, "处理结束,但有 1 个文件未能处理:\r\n\r\n" + second))
            << ::testing::PrintToString(fe.messages);
        EXPECT_FALSE(showedSuccess(fe));
    }
}

}  // namespace
}  // namespace velmo
