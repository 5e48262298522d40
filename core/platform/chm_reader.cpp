#include "platform/chm_reader.h"

#include <chm_lib.h>

#include <cstdint>
#include <fstream>
#include <optional>

#include "common/error.h"

namespace velmo {
namespace {

ChmEntry makeEntry(std::string name, unsigned long long length) {
    ChmEntry e;
    e.name = std::move(name);
    e.length = length;
    e.isFolder = !e.name.empty() && e.name.back() == '/';
    e.isSystem = e.name.rfind("/#", 0) == 0 || e.name.rfind("/$", 0) == 0 || e.name.rfind("::", 0) == 0;
    return e;
}

int collect(chmFile*, chmUnitInfo* ui, void* context) {
    static_cast<std::vector<ChmEntry>*>(context)->push_back(makeEntry(ui->path, ui->length));
    return CHM_ENUMERATOR_CONTINUE;
}

std::uint64_t le(const std::string& d, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return v;
}

// A variable-length number of the directory: seven bits a byte, high bit set on all but the last.
bool readEncInt(const std::string& d, std::size_t& at, std::size_t end, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 10 && at < end; ++i) {
        const auto c = static_cast<unsigned char>(d[at++]);
        value = value << 7 | (c & 0x7F);
        if (c < 0x80) return true;
    }
    return false;
}

// The entries of every listing chunk ("PMGL") of the directory; nullopt when the file is not laid out
// as expected.
std::optional<std::vector<ChmEntry>> scanDirectory(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header(96, '\0');
    if (!in.read(header.data(), 96) || header.compare(0, 4, "ITSF") != 0) return std::nullopt;
    const std::uint64_t dirOffset = le(header, 72, 8), dirLength = le(header, 80, 8);
    if (dirLength < 0x54 || dirLength > (1ULL << 31)) return std::nullopt;
    std::string dir(dirLength, '\0');
    in.seekg(static_cast<std::streamoff>(dirOffset));
    if (!in.read(dir.data(), static_cast<std::streamsize>(dirLength)) || dir.compare(0, 4, "ITSP") != 0) return std::nullopt;
    const std::uint64_t headerLength = le(dir, 8, 4), blockLength = le(dir, 16, 4);
    if (blockLength < 32 || headerLength >= dirLength) return std::nullopt;

    std::vector<ChmEntry> entries;
    for (std::uint64_t block = headerLength; block + blockLength <= dirLength; block += blockLength) {
        if (dir.compare(block, 4, "PMGL") != 0) continue;
        const std::uint64_t freeSpace = le(dir, block + 4, 4);
        if (freeSpace > blockLength - 20) return std::nullopt;
        std::size_t at = block + 20;
        const std::size_t end = block + blockLength - freeSpace;
        while (at < end) {
            std::uint64_t nameLength, space, start, length;
            if (!readEncInt(dir, at, end, nameLength) || nameLength > end - at) return std::nullopt;
            std::string name = dir.substr(at, nameLength);
            at += nameLength;
            if (!readEncInt(dir, at, end, space) || !readEncInt(dir, at, end, start) || !readEncInt(dir, at, end, length))
                return std::nullopt;
            entries.push_back(makeEntry(std::move(name), length));
        }
    }
    return entries;
}

}  // namespace

void ChmReader::Closer::operator()(chmFile* f) const {
    if (f) chm_close(f);
}

Result<ChmReader> ChmReader::open(std::string_view path) {
    chmFile* f = chm_open(std::string(path).c_str());
    if (!f) return makeError("不是有效的 CHM 电子书: " + std::string(path));
    return ChmReader(f, std::string(path));
}

std::vector<ChmEntry> ChmReader::entries() const {
    if (std::optional<std::vector<ChmEntry>> scanned = scanDirectory(path_)) return std::move(*scanned);
    std::vector<ChmEntry> list;
    chm_enumerate(file_.get(), CHM_ENUMERATE_ALL, collect, &list);
    return list;
}

bool ChmReader::has(std::string_view name) const {
    chmUnitInfo ui;
    return chm_resolve_object(file_.get(), std::string(name).c_str(), &ui) == CHM_RESOLVE_SUCCESS;
}

Result<std::string> ChmReader::read(std::string_view name) const {
    chmUnitInfo ui;
    if (chm_resolve_object(file_.get(), std::string(name).c_str(), &ui) != CHM_RESOLVE_SUCCESS)
        return makeError("电子书中没有 " + std::string(name));
    std::string data(static_cast<std::size_t>(ui.length), '\0');
    if (ui.length > 0) {
        const LONGINT64 got = chm_retrieve_object(file_.get(), &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                                  static_cast<LONGINT64>(ui.length));
        if (got != static_cast<LONGINT64>(ui.length)) return makeError("读取电子书内容失败: " + std::string(name));
    }
    return data;
}

}  // namespace velmo
