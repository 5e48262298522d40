#include "chm/chm_writer.h"

#include <algorithm>

#include "chm/chm_compressed_section.h"
#include "chm/chm_directory_chunks.h"
#include "chm/chm_integers.h"
#include "chm/chm_names.h"
#include "common/error.h"
#include "paths/file_ops.h"

namespace velmo::chm {
namespace {

constexpr std::uint32_t kItsfLength = 0x60;
constexpr std::uint32_t kHeaderSection0Length = 0x18;
constexpr std::uint32_t kItspLength = 0x54;

// {7C01FD10-7BAA-11D0-9E0C-00A0C922E6EC} and {7C01FD11-...}: readers check both before anything else.
const std::string_view kItsfGuids(
    "\x10\xFD\x01\x7C\xAA\x7B\xD0\x11\x9E\x0C\x00\xA0\xC9\x22\xE6\xEC"
    "\x11\xFD\x01\x7C\xAA\x7B\xD0\x11\x9E\x0C\x00\xA0\xC9\x22\xE6\xEC",
    32);
// {5D02926A-212E-11D0-9DF9-00A0C922E6EC}, the directory's.
const std::string_view kItspGuid("\x6A\x92\x02\x5D\x2E\x21\xD0\x11\x9D\xF9\x00\xA0\xC9\x22\xE6\xEC", 16);

std::string itsfHeader(std::uint32_t languageId, std::uint64_t directoryLength, std::uint64_t contentOffset,
                       std::uint64_t fileSize) {
    std::string h = "ITSF";
    put32(h, 3);
    put32(h, kItsfLength);
    put32(h, 1);
    put32(h, 0);  // time stamp: left out, so the same files always make the same book
    put32(h, languageId);
    h += kItsfGuids;
    put64(h, kItsfLength);
    put64(h, kHeaderSection0Length);
    put64(h, kItsfLength + kHeaderSection0Length);
    put64(h, directoryLength);
    put64(h, contentOffset);

    put32(h, 0x01FE);
    put32(h, 0);
    put64(h, fileSize);
    put32(h, 0);
    put32(h, 0);
    return h;
}

std::string itspHeader(const DirectoryChunks& chunks, std::uint32_t languageId) {
    std::string h = "ITSP";
    put32(h, 1);
    put32(h, kItspLength);
    put32(h, 0x0A);
    put32(h, kChunkSize);
    put32(h, kQuickRefDensity);
    put32(h, chunks.depth);
    put32(h, chunks.indexRoot);
    put32(h, chunks.firstListing);
    put32(h, chunks.lastListing);
    put32(h, kNoChunk);
    put32(h, chunks.chunkCount);
    put32(h, languageId);
    h += kItspGuid;
    put32(h, kItspLength);
    put32(h, kNoChunk);
    put32(h, kNoChunk);
    put32(h, kNoChunk);
    return h;
}

// A name a reader would confuse with another is refused: equal names sort next to each other.
Status checkNames(const std::vector<ChmFile>& files) {
    std::vector<std::string_view> names;
    for (const ChmFile& f : files) {
        if (Status ok = checkFileName(f.name); !ok) return ok;
        names.push_back(f.name);
    }
    std::sort(names.begin(), names.end(), precedesInDirectory);
    for (std::size_t i = 1; i < names.size(); ++i)
        if (sameEntryName(names[i - 1], names[i]))
            return makeError("电子书中有两个同名文件(不区分大小写): " + std::string(names[i]));
    return {};
}

}  // namespace

Status writeChm(const ChmSink& sink, std::vector<ChmFile> files, const ChmWriteOptions& options) {
    if (Status names = checkNames(files); !names) return names;

    std::vector<DirectoryEntry> entries(files.size());
    std::vector<std::uint8_t> content;
    std::size_t compressedTotal = 0;
    for (const ChmFile& f : files)
        if (f.section == ChmSection::Compressed) compressedTotal += f.bytes.size();
    content.reserve(compressedTotal);  // growing by doubling would hold the content up to twice over
    std::uint64_t section0 = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        ChmFile& f = files[i];
        DirectoryEntry& e = entries[i];
        e.name = f.name;
        e.section = static_cast<std::uint64_t>(f.section);
        e.length = f.bytes.size();
        if (f.section == ChmSection::Uncompressed) {
            e.offset = section0;
            section0 += f.bytes.size();
        } else {
            e.offset = content.size();
            content.insert(content.end(), f.bytes.begin(), f.bytes.end());
            std::string().swap(f.bytes);
        }
    }
    Result<LzxStream> stream = compressSections(content, options.lzx);
    if (!stream) return stream.error();
    std::vector<std::uint8_t>().swap(content);

    // Section 0: the uncompressed files, the compressed section's description, and the compressed
    // stream last, so that a reader decoding past the stream's end runs into the end of the book.
    std::vector<SectionFile> description = describeCompressedSection(*stream, options.lzx);
    for (const SectionFile& s : description) {
        entries.push_back({s.name, 0, section0, s.bytes.size()});
        section0 += s.bytes.size();
    }
    entries.push_back({kContentName, 0, section0, stream->bytes.size()});
    section0 += stream->bytes.size();

    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return precedesInDirectory(a.name, b.name); });
    const DirectoryChunks chunks = buildDirectoryChunks(entries);

    const std::uint64_t directoryLength = kItspLength + std::uint64_t{chunks.chunkCount} * kChunkSize;
    const std::uint64_t contentOffset = kItsfLength + kHeaderSection0Length + directoryLength;
    Status written = sink(itsfHeader(options.languageId, directoryLength, contentOffset, contentOffset + section0));
    if (written) written = sink(itspHeader(chunks, options.languageId));
    if (written) written = sink(chunks.bytes);
    for (std::size_t i = 0; written && i < files.size(); ++i)
        if (files[i].section == ChmSection::Uncompressed) written = sink(files[i].bytes);
    for (std::size_t i = 0; written && i < description.size(); ++i) written = sink(description[i].bytes);
    if (written)
        written = sink(std::string_view(reinterpret_cast<const char*>(stream->bytes.data()), stream->bytes.size()));
    return written;
}

Status writeChmFile(std::string_view path, std::vector<ChmFile> files, const ChmWriteOptions& options) {
    AtomicFileWriter out(path);
    if (!out.status()) return out.status();
    Status written = writeChm([&](std::string_view bytes) { return out.write(bytes); }, std::move(files), options);
    if (!written) return written;
    return out.commit();
}

}  // namespace velmo::chm
