// The compressed stream inside a CHM, read by the two readers Linux viewers use: libmspack's CHM
// decompressor and chmlib (kchmviewer). Both find a file's reset point through the reset table and the
// control data, and both decode whole frames, so the frame offsets and the padding are put to the test.
#include <gtest/gtest.h>
#include <mspack.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chm/chm_writer.h"
#include "chm/lzx_compressor.h"
#include "platform/chm_reader.h"
#include "support/sample_pages.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

struct Book {
    std::size_t size = 0;
    std::vector<chm::ChmFile> files;  // stored in this order, so each lies where the last one ends
    std::vector<std::string> texts;

    void add(const std::string& text) {
        files.push_back({"/file" + std::to_string(1000 + files.size()) + ".htm", text});
        texts.push_back(text);
        size += text.size();
    }
};

// Pages, a picture's worth of noise, an empty file and one file spanning many frames; the last file
// fills the content up to `total` bytes.
Book sampleBook(std::size_t total) {
    Book book;
    for (int i = 0; i < 12; ++i) book.add(test::chapterPages(3000 + 9000 * (i % 4), 20 + i));
    book.add("");
    book.add(test::randomBytes(40000, 33));
    book.add(utf8ToCp936(test::chapterPages(150000, 34)));
    for (int i = 0; i < 6; ++i) book.add(test::chapterPages(700 + 5000 * i, 40 + i));
    book.add(test::chapterPages(total - book.size, 50));
    return book;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Extracts every file, last first, so that each one is decoded afresh from its own reset point; then
// first to last, so that the decoder runs on through the frames and intervals.
void expectLibmspackExtracts(const std::string& path, const Book& book, const test::TempFolder& folder) {
    mschm_decompressor* chmd = mspack_create_chm_decompressor(nullptr);
    ASSERT_NE(chmd, nullptr);
    mschmd_header* chm = chmd->open(chmd, path.c_str());
    ASSERT_NE(chm, nullptr) << "error " << chmd->last_error(chmd);
    std::vector<mschmd_file*> files;
    for (mschmd_file* f = chm->files; f; f = f->next) files.push_back(f);
    ASSERT_EQ(files.size(), book.files.size());
    for (bool backwards : {true, false}) {
        for (std::size_t k = 0; k < files.size(); ++k) {
            const std::size_t i = backwards ? files.size() - 1 - k : k;
            const std::string out = folder / "extracted";
            ASSERT_EQ(chmd->extract(chmd, files[i], out.c_str()), MSPACK_ERR_OK) << files[i]->filename;
            EXPECT_TRUE(readFile(out) == book.texts[i]) << files[i]->filename << (backwards ? ", backwards" : "");
        }
    }
    chmd->close(chmd, chm);
    mspack_destroy_chm_decompressor(chmd);
}

void expectChmlibReads(const std::string& path, const Book& book) {
    const Result<ChmReader> reader = ChmReader::open(path);
    ASSERT_TRUE(reader.ok()) << reader.error().message;
    for (std::size_t i = book.files.size(); i-- > 0;) {
        const Result<std::string> text = reader->read(book.files[i].name);
        ASSERT_TRUE(text.ok()) << book.files[i].name << ": " << text.error().message;
        EXPECT_TRUE(*text == book.texts[i]) << book.files[i].name;
    }
}

TEST(LzxInChm, LibmspackAndChmlibExtractEveryFile) {
    const struct {
        const char* name;
        int windowBits;
        unsigned resetIntervalFrames;
        bool chmlib;  // chmlib reads only books whose frames per reset its formula gets right
    } settingsCases[] = {
        {"as Microsoft's compiler writes", 16, 2, true},
        {"128 KiB window, reset every 4 frames", 17, 4, true},
        {"32 KiB window, reset every frame", 15, 1, false},
        {"2 MiB window, reset every 3 frames", 21, 3, false},
    };
    // Content ending inside a frame, and ending on a reset point, where libmspack decodes one frame on.
    const std::size_t totals[] = {500000, 8 * 65536};
    const test::TempFolder folder;
    for (const std::size_t total : totals) {
        const Book book = sampleBook(total);
        for (const auto& s : settingsCases) {
            SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(total) + " bytes");
            chm::ChmWriteOptions options;
            options.lzx.windowBits = s.windowBits;
            options.lzx.resetIntervalFrames = s.resetIntervalFrames;
            const std::string path = folder / "book.chm";
            ASSERT_TRUE(chm::writeChmFile(path, book.files, options).ok());
            expectLibmspackExtracts(path, book, folder);
            if (s.chmlib) expectChmlibReads(path, book);
        }
    }
}

}  // namespace
}  // namespace velmo
