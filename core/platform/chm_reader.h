#pragma once
// Reading compiled HTML Help files (chmlib).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

struct chmFile;

namespace velmo {

struct ChmEntry {
    std::string name;  // as stored: "/page.htm", "/#SYSTEM", "::DataSpace/..."; raw bytes
    unsigned long long length = 0;
    bool isFolder = false;
    bool isSystem = false;  // "/#...", "/$..." and "::..." entries: the format's own, not pages
};

class ChmReader {
public:
    static Result<ChmReader> open(std::string_view path);

    // Every entry of the book's directory. The directory's listing chunks are read straight from the
    // file, all of them: some compilers (chmcmd among them) record the first listing chunk wrongly,
    // and following that record misses the entries of the first chunk.
    std::vector<ChmEntry> entries() const;
    bool has(std::string_view name) const;
    Result<std::string> read(std::string_view name) const;

private:
    struct Closer {
        void operator()(chmFile* f) const;
    };
    ChmReader(chmFile* file, std::string path) : file_(file), path_(std::move(path)) {}
    std::unique_ptr<chmFile, Closer> file_;
    std::string path_;
};

}  // namespace velmo
