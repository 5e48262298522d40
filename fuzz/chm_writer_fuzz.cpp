// Any set of files the CHM writer takes must come back from libmspack as it went in: listed by walking
// the directory, found by name through the index and quick references, and extracted byte for byte.
// Names are drawn from pieces that sort differently with and without letter case (capitals, '_', '[',
// digits, folders, Chinese characters), and a record can stand for many files, so small inputs still
// fill several listing chunks and an index.
//
// Input: one byte of LZX settings, then records of: flags (bit 0: uncompressed section; bits 1-7: how
// many numbered copies), name length, that many name bytes, content length, that many content bytes
// (repeated flags >> 4 times more, so content spans frames).
#include <mspack.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "chm/chm_writer.h"

namespace {

const char* const kPieces[] = {"a", "B", "c", "Z", "_", "[", ".", "/", "0", "9", "图", "章", "é", "htm", "A"};

std::string folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

const std::string& scratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/velmo-chm-writer-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        return std::string(pattern);
    }();
    return folder;
}

std::string readAll(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, got);
        std::fclose(f);
    }
    return bytes;
}

std::string extracted(mschm_decompressor* chmd, mschmd_file* file) {
    const std::string out = scratchFolder() + "/extracted";
    if (chmd->extract(chmd, file, out.c_str()) != MSPACK_ERR_OK) std::abort();
    return readAll(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    velmo::chm::ChmWriteOptions options;
    options.lzx.windowBits = 15 + data[0] % 7;
    options.lzx.resetIntervalFrames = 1 + (data[0] / 7) % 4;
    options.lzx.threads = 1;

    std::vector<velmo::chm::ChmFile> files;
    std::set<std::string> taken;
    std::size_t at = 1;
    while (at + 2 <= size && files.size() < 5000) {
        const std::uint8_t flags = data[at], nameLength = data[at + 1];
        at += 2;
        std::string name = "/";
        for (std::size_t i = 0; i < nameLength && at < size; ++i, ++at)
            name += kPieces[data[at] % std::size(kPieces)];
        if (name.size() > 480) name.resize(480);
        while (!name.empty() && static_cast<unsigned char>(name.back()) >= 0x80) name.pop_back();  // a cut character
        name += "x";
        std::string content;
        if (at < size) {
            const std::size_t length = std::min<std::size_t>(data[at++], size - at);
            const std::string piece(reinterpret_cast<const char*>(data + at), length);
            at += length;
            for (int copy = 0; copy <= flags >> 4; ++copy) content += piece;
        }
        const auto section = flags & 1 ? velmo::chm::ChmSection::Uncompressed : velmo::chm::ChmSection::Compressed;
        const int copies = 1 + ((flags >> 1) & 0x7F);
        for (int copy = 0; copy < copies; ++copy) {
            std::string numbered = copies > 1 ? name + std::to_string(copy) : name;
            if (!taken.insert(folded(numbered)).second) continue;
            files.push_back({std::move(numbered), content + std::to_string(copy), section});
        }
    }

    const std::vector<velmo::chm::ChmFile> expected = files;
    std::string book;
    const velmo::Status written = velmo::chm::writeChm(
        [&](std::string_view bytes) {
            book += bytes;
            return velmo::Status();
        },
        std::move(files), options);
    if (!written) std::abort();

    const std::string path = scratchFolder() + "/book.chm";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(book.data(), 1, book.size(), out) != book.size() || std::fclose(out) != 0) std::abort();

    mschm_decompressor* chmd = mspack_create_chm_decompressor(nullptr);
    if (!chmd) std::abort();
    mschmd_header* listed = chmd->open(chmd, path.c_str());
    if (!listed) std::abort();
    std::size_t count = 0;
    for (mschmd_file* f = listed->files; f; f = f->next) ++count;
    if (count != expected.size()) std::abort();
    chmd->close(chmd, listed);

    mschmd_header* headers = chmd->fast_open(chmd, path.c_str());
    if (!headers) std::abort();
    for (const velmo::chm::ChmFile& f : expected) {
        mschmd_file found{};
        if (chmd->fast_find(chmd, headers, f.name.c_str(), &found, sizeof found) != MSPACK_ERR_OK || !found.section)
            std::abort();
        if (found.section->id != static_cast<unsigned>(f.section) || extracted(chmd, &found) != f.bytes) std::abort();
    }
    chmd->close(chmd, headers);
    mspack_destroy_chm_decompressor(chmd);
    return 0;
}
