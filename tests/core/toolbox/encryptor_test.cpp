#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "library/encoded_file.h"
#include "support/recording_frontend.h"
#include "support/temp_folder.h"
#include "toolbox/file_encryptor.h"
#include "toolbox/password_sealer.h"

namespace velmo {
namespace {

using test::RecordingFrontend;
using test::TempFolder;
namespace fs = std::filesystem;

// Cheap key derivation and small chunks, so small files span many chunks and tests stay fast.
constexpr SealParameters kFast{1, 8, 1024};

constexpr std::string_view kTooLarge = "加密文件要求的密钥计算量或分块大小超出了本程序写入的范围";

// A sealed file's bytes with other Argon2 passes, memory (KiB) and chunk size in its header.
std::string withLimits(std::string bytes, std::uint32_t passes, std::uint32_t memoryKiB, std::uint32_t chunk) {
    for (const auto& [at, value] : {std::pair{12, passes}, {16, memoryKiB}, {36, chunk}})
        for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(at + i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string randomBytes(std::size_t size) {
    std::mt19937 gen(static_cast<unsigned>(size));
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(gen());
    return data;
}

class Encryptor : public ::testing::Test {
protected:
    BatchReport run(CryptDirection direction, const std::vector<std::string>& sources, std::string password = "pw",
                    bool keep = true, EncryptFormat format = EncryptFormat::Sealed) {
        EncryptBatch batch;
        batch.sources = sources;
        batch.saveFolder = dir / "out";
        batch.password = password;
        batch.confirmation = password;
        batch.direction = direction;
        batch.format = format;
        batch.keepSource = keep;
        batch.parameters = kFast;
        fs::create_directories(batch.saveFolder);
        return runEncryptBatch(batch, fe);
    }

    TempFolder dir;
    RecordingFrontend fe;
};

TEST_F(Encryptor, SealedRoundTripAcrossChunkBoundaries) {
    for (std::size_t size : {0, 1, 1023, 1024, 1025, 3 * 1024 + 5}) {
        SCOPED_TRACE(size);
        const std::string plain = randomBytes(size);
        const std::string source = dir.write("plain.bin", plain);
        ASSERT_TRUE(run(CryptDirection::Encrypt, {source}).allWritten());
        const std::string sealed = dir.read("out/plain.bin.qrz");
        EXPECT_EQ(sealed.substr(0, kSealedMagic.size()), kSealedMagic);
        EXPECT_EQ(sealed.size(), kSealedHeaderSize + size + (size / 1024 + 1) * 17);
        if (size >= 64) {
            EXPECT_EQ(sealed.find(plain.substr(0, 64)), std::string::npos);
        }

        fs::remove(source);
        fs::rename(dir / "out/plain.bin.qrz", dir / "plain.bin.qrz");
        ASSERT_TRUE(run(CryptDirection::Decrypt, {dir / "plain.bin.qrz"}).allWritten());
        EXPECT_EQ(dir.read("out/plain.bin"), plain);
        fs::remove(dir / "out/plain.bin");
    }
}

TEST_F(Encryptor, DefaultParametersAreReadBack) {
    PasswordSealer sealer("口令 with any characters");
    const std::string plain = randomBytes(200000);
    dir.write("p", plain);
    ASSERT_TRUE(sealer.seal(dir / "p", dir / "p.qrz").ok());
    PasswordSealer other("口令 with any characters");
    ASSERT_TRUE(other.unseal(dir / "p.qrz", dir / "back").ok());
    EXPECT_EQ(dir.read("back"), plain);
}

TEST_F(Encryptor, WrongPasswordOrDamageWritesNothingAndKeepsTheSource) {
    const std::string plain = randomBytes(5000);
    dir.write("p", plain);
    PasswordSealer sealer("right", kFast);
    ASSERT_TRUE(sealer.seal(dir / "p", dir / "good.qrz").ok());
    const std::string good = dir.read("good.qrz");
    const std::size_t chunk = 1024 + 17;
    auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 1);
        return bytes;
    };
    std::string newer = good;
    newer[8] = 2;

    struct Case {
        std::string name, bytes, password;
        std::string_view reason;
    };
    const Case cases[] = {
        {"wrong.qrz", good, "wrong", "密码错误,或者文件已损坏"},
        {"chunk.qrz", flipped(kSealedHeaderSize + chunk + 3), "right", "加密文件已损坏"},
        // Header fields change the key or the chunking, or are refused outright.
        {"memory.qrz", flipped(16), "right", "密码错误,或者文件已损坏"},
        {"salt.qrz", flipped(25), "right", "密码错误,或者文件已损坏"},
        {"chunksize.qrz", flipped(36), "right", "密码错误,或者文件已损坏"},
        {"reserved.qrz", flipped(11), "right", "加密文件已损坏(文件头不正确)"},
        {"cut.qrz", good.substr(0, kSealedHeaderSize + 2 * chunk), "right", "加密文件不完整(已被截断)"},
        {"half.qrz", good.substr(0, good.size() - 5), "right", "加密文件已损坏"},
        {"tail.qrz", good + "x", "right", "加密文件已损坏"},
        {"short.qrz", good.substr(0, 30), "right", "加密文件不完整(已被截断)"},
        {"newer.qrz", newer, "right", "此文件由更新版本的程序加密"},
        // Limits above twice what Velmo writes are refused before a key is derived; the largest a
        // header can state would cost a gigabyte and many seconds. Up to the margin the key is
        // derived, and the changed header then fails the check.
        {"largest.qrz", withLimits(good, 0xffffffff, 0xffffffff, 0xffffffff), "right", kTooLarge},
        {"passes.qrz", withLimits(good, 5, 8, 1024), "right", kTooLarge},
        {"memory-limit.qrz", withLimits(good, 1, 131072 + 1, 1024), "right", kTooLarge},
        {"chunk-limit.qrz", withLimits(good, 1, 8, 131072 + 1), "right", kTooLarge},
        {"at-the-limits.qrz", withLimits(good, 4, 131072, 131072), "right", "密码错误,或者文件已损坏"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fe.clear();
        const std::string source = dir.write(c.name, c.bytes);
        const BatchReport report = run(CryptDirection::Decrypt, {source}, c.password, false);
        ASSERT_EQ(report.failures.size(), 1u);
        ASSERT_EQ(fe.messages.size(), 2u);
        EXPECT_EQ(fe.messages[0].rfind("对不起,出错了.错误原因为:" + std::string(c.reason), 0), 0u) << fe.messages[0];
        EXPECT_EQ(fe.messages[1], "处理结束,但有 1 个文件未能处理:\r\n\r\n" + source);
        EXPECT_EQ(fe.captions.back(), "处理结束,有文件未能处理！");
        EXPECT_FALSE(fs::exists(dir / ("out/" + c.name.substr(0, c.name.size() - 4))));
        EXPECT_EQ(dir.read(c.name), c.bytes);  // the source stays although keep-source is off
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), {}), 0);  // no temporary file left either
}

TEST_F(Encryptor, LegacyFilesStillOpenAndAreKept) {
    const std::string plain = "旧格式加密的文件 old format\r\n";
    dir.write("old.txt.qrz", scrambleBytes(plain, "secret").value());
    ASSERT_TRUE(run(CryptDirection::Decrypt, {dir / "old.txt.qrz"}, "secret", false).allWritten());
    EXPECT_EQ(dir.read("out/old.txt"), plain);
    // Nothing can tell a right password from a wrong one in this format, so the source stays.
    EXPECT_TRUE(fs::exists(dir / "old.txt.qrz"));
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.icons[0], MessageIcon::Information);

    // Encrypting in the legacy format is an explicit choice and gives the old cipher exactly.
    const std::string source = dir.write("new.txt", plain);
    ASSERT_TRUE(run(CryptDirection::Encrypt, {source}, "secret", false, EncryptFormat::Legacy).allWritten());
    EXPECT_EQ(dir.read("out/new.txt.qrz"), scrambleBytes(plain, "secret").value());
    EXPECT_FALSE(fs::exists(source));

    fe.clear();
    const std::string c = dir.write("c.txt", "x");
    const BatchReport report = run(CryptDirection::Encrypt, {c}, "密码", true, EncryptFormat::Legacy);
    EXPECT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(fe.messages,
              (std::vector<std::string>{"对不起,出错了.错误原因为:溢出", "处理结束,但有 1 个文件未能处理:\r\n\r\n" + c}));
}

TEST_F(Encryptor, NamesPasswordsAndQuestions) {
    const std::string skipped = dir.write("done.qrz", "a");
    const std::string noDot = dir.write("backupqrz", "b");
    const std::string capitals = dir.write("photo.QRZ", "c");
    BatchReport report = run(CryptDirection::Encrypt, {skipped, noDot, capitals}, "  pw  ");
    EXPECT_EQ(report.skipped, 2);
    EXPECT_EQ(report.outputs, std::vector<std::string>{dir / "out/photo.QRZ.qrz"});
    EXPECT_EQ(fe.captions.front(), "开始处理......");
    EXPECT_EQ(fe.captions[1], "只处理选定文件 模式处理第 1个");
    EXPECT_EQ(fe.captions.back(), "祝贺你,处理完毕！");

    // The spaces around the password never counted.
    fs::rename(dir / "out/photo.QRZ.qrz", dir / "photo.QRZ.qrz");
    ASSERT_TRUE(run(CryptDirection::Decrypt, {dir / "photo.QRZ.qrz"}, "pw").allWritten());
    EXPECT_EQ(dir.read("out/photo.QRZ"), "c");

    // An existing output is replaced only when the user agrees.
    fe.clear();
    fe.answers = {false};
    report = run(CryptDirection::Decrypt, {dir / "photo.QRZ.qrz"}, "pw");
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(fe.questions.at(0), "如下文件已存在！你要替换吗?\r\n\r\n" + (dir / "out/photo.QRZ"));

    for (const auto& [password, confirmation] :
         std::vector<std::pair<std::string, std::string>>{{"", ""}, {"a", "b"}}) {
        fe.clear();
        EncryptBatch batch;
        batch.sources = {capitals};
        batch.saveFolder = dir / "out";
        batch.password = password;
        batch.confirmation = confirmation;
        EXPECT_TRUE(runEncryptBatch(batch, fe).refused);
        EXPECT_EQ(fe.messages, std::vector<std::string>{"请确保你输入了密码,并且两次输入一致！"});
    }
}

TEST_F(Encryptor, SourceIsDeletedOnlyAfterACheckedOutput) {
    const std::string plain = randomBytes(4000);
    const std::string source = dir.write("report.doc", plain);
    ASSERT_TRUE(run(CryptDirection::Encrypt, {source}, "pw", false).allWritten());
    EXPECT_FALSE(fs::exists(source));
    ASSERT_TRUE(run(CryptDirection::Decrypt, {dir / "out/report.doc.qrz"}, "pw", false).allWritten());
    EXPECT_EQ(dir.read("out/report.doc"), plain);
    EXPECT_FALSE(fs::exists(dir / "out/report.doc.qrz"));
}

}  // namespace
}  // namespace velmo
