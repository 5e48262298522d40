#include "ebook/decompile.h"

#include <filesystem>

#include "paths/file_ops.h"
#include "platform/chm_reader.h"
#include "text/cp936.h"
#include "text/utf8.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

// The entry's place below the target, or an empty path when it would leave it.
fs::path safeRelative(const std::string& name) {
    const std::string decoded = isValidUtf8(name) ? name : cp936ToUtf8(name);
    fs::path rel;
    std::size_t start = 0;
    while (start <= decoded.size()) {
        std::size_t end = decoded.find_first_of("/\\", start);
        if (end == std::string::npos) end = decoded.size();
        const std::string part = decoded.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." || part.find(':') != std::string::npos) return {};
        rel /= part;
    }
    return rel;
}

}  // namespace

std::string decompileTarget(const std::string& book) {
    const std::size_t chars = utf8Length(book);
    return book.substr(0, utf8Offset(book, chars >= 4 ? chars - 4 : 0));
}

Result<DecompileReport> decompileEbook(const std::string& book, const std::string& targetFolder) {
    Result<ChmReader> reader = ChmReader::open(book);
    if (!reader) return reader.error();
    if (Status s = createFolders(targetFolder); !s) return s.error();
    std::error_code ec;
    const fs::path root = fs::canonical(targetFolder, ec);
    if (ec) return Status(Error{ec.message(), ec.value()}).error();

    DecompileReport report;
    for (const ChmEntry& entry : reader->entries()) {
        if (entry.isFolder || entry.isSystem) continue;
        const fs::path rel = safeRelative(entry.name);
        if (rel.empty()) {
            report.refused.push_back(entry.name);
            continue;
        }
        const fs::path target = root / rel;
        ignoreFailure(createFolders(target.parent_path().string()));
        // A folder inside the target that is a link to somewhere else must not carry a file out.
        const fs::path parent = fs::canonical(target.parent_path(), ec);
        if (ec || parent.lexically_relative(root).string().rfind("..", 0) == 0) {
            report.refused.push_back(entry.name);
            continue;
        }
        Result<std::string> data = reader->read(entry.name);
        Status written = data ? writeFileAtomic(target.string(), *data) : Status(data.error());
        if (written) ++report.written;
        else report.failed.push_back(entry.name + ": " + written.error().message);
    }
    return report;
}

}  // namespace velmo
