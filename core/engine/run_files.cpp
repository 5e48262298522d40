#include "engine/run_files.h"

#include "paths/path_names.h"
#include "text/utf8.h"

namespace velmo {

RunFiles makeRunFiles(const std::vector<std::string>& paths) {
    RunFiles files;
    files.reserve(paths.size());
    for (const std::string& p : paths) files.push_back({p, GetBaseName(p).value_or(std::string())});
    return files;
}

std::string lastFourCharacters(const std::string& path) {
    const std::size_t chars = utf8Length(path);
    return path.substr(utf8Offset(path, chars > 4 ? chars - 4 : 0));
}

std::vector<std::size_t> cssPageOrder(std::size_t count) {
    std::vector<std::size_t> order;
    if (count == 0) return order;
    order.push_back(0);
    if (count > 1) order.push_back(count - 1);
    for (std::size_t i = 1; i + 1 < count; ++i) order.push_back(i);
    return order;
}

}  // namespace velmo
