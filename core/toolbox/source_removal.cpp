#include "toolbox/source_removal.h"

#include <filesystem>
#include <system_error>

#include "common/error.h"
#include "paths/file_ops.h"

namespace velmo {

Status removeSourceAfter(std::string_view source, const std::vector<std::string>& outputs) {
    bool replacedInPlace = false;
    for (const std::string& output : outputs) {
        if (!FileExists(output)) return errorFromErrno(ENOENT, output);
        std::error_code ec;
        if (std::filesystem::equivalent(std::filesystem::path(source), std::filesystem::path(output), ec))
            replacedInPlace = true;
        if (Status s = flushToDisk(output); !s) return s;
    }
    if (replacedInPlace) return {};
    return removeFileIfExists(source);
}

}  // namespace velmo
