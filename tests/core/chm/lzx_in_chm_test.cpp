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

#include "chm/lzx_compressor.h"
#include "minimal_chm.h"
#include "support/chmlib_reads.h"
#include "support/sample_pages.h"
#include "support/temp_folder.h"
#include "text/cp936.h"

namespace velmo {
namespace {

using test::ChmFilePlacement;

struct Book {
    std::string content;
    std::vector<ChmFilePlacement> files;
    std::vector<std::string> texts;

    void add(const std::string& text) {
        files.push_back({"/file" + std::to_string(1000 + files.size()) + ".htm", content.size(), text.size()});
        texts.push_back(text);
        content += text;
    }
};

// Pages, a picture's worth of noise, an empty file and one file spanning many frames; the last file
// fills the content up to `total` bytes.
Book sampleBook(std::size_t total) {
    Book book;
    for (int i = 0; i < 8; ++i) book.add(test::chapterPages(1000 + 6000 * (i % 4), 20 + i));
    book.add("");
    book.add(test::randomBytes(20000, 33));
    book.add(utf8ToCp936(test::chapterPages(60000, 34)));
    for (int i = 0; i < 4; ++i) book.add(test::chapterPages(700 + 5000 * i, 40 + i));
    book.add(test::chapterPages(total - book.content.size(), 50));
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
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 0; i < book.files.size(); ++i) files.emplace_back(book.files[i].name, book.texts[i]);
    test::expectChmlibReads(path, files);
}

TEST(LzxInChm, LibmspackAndChmlibExtractEveryFile) {
    const struct {
        const char* name;
        int windowBits;
        unsigned resetIntervalFrames;
        bool chmlib;  // chmlib reads only books whose frames per reset its formula gets right
        std::uint32_t windowsPerReset;
    } settingsCases[] = {
        {"the default: 64 KiB window, reset every 2 frames", 16, 2, true, 1},
        {"128 KiB window, reset every 4 frames", 17, 4, true, 2},
        {"32 KiB window, reset every frame", 15, 1, false, 1},
        {"2 MiB window, reset every 3 frames", 21, 3, false, 1},
    };
    // Content ending inside a frame, and ending on a reset point, where libmspack decodes one frame on.
    const std::size_t totals[] = {200000, 4 * 65536};
    const test::TempFolder folder;
    for (const std::size_t total : totals) {
        const Book book = sampleBook(total);
        for (const auto& s : settingsCases) {
            SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(total) + " bytes");
            chm::LzxSettings settings;
            settings.windowBits = s.windowBits;
            settings.resetIntervalFrames = s.resetIntervalFrames;
            const std::span content(reinterpret_cast<const std::uint8_t*>(book.content.data()), book.content.size());
            const Result<chm::LzxStream> stream = chm::compressSections(content, settings);
            ASSERT_TRUE(stream.ok());
            const std::string path =
                folder.write("book.chm", test::minimalChm(*stream, settings, book.files, s.windowsPerReset));
            expectLibmspackExtracts(path, book, folder);
            if (s.chmlib) expectChmlibReads(path, book);
        }
    }
}

}  // namespace
}  // namespace velmo
