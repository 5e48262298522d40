#include "paths/path_names.h"

#include "text/utf8.h"

namespace velmo {

std::string GetLastPart(std::string_view path) {
    if (!path.empty() && path.back() == kPathSeparator) path.remove_suffix(1);
    const auto sep = path.rfind(kPathSeparator);
    if (sep == std::string_view::npos) return {};
    return std::string(path.substr(sep + 1));
}

std::optional<std::string> GetBaseName(std::string_view path) {
    const auto dot = path.rfind('.');
    const auto sep = path.rfind(kPathSeparator);
    if (dot == std::string_view::npos) return std::nullopt;
    const std::size_t start = sep == std::string_view::npos ? 0 : sep + 1;
    if (dot < start) return std::nullopt;
    return std::string(path.substr(start, dot - start));
}

std::string GetExtension(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::string(path);
    return std::string(path.substr(dot + 1));
}

std::string pathJoin(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != kPathSeparator) out.push_back(kPathSeparator);
    out.append(name);
    return out;
}

std::string withTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (!out.empty() && out.back() != kPathSeparator) out.push_back(kPathSeparator);
    return out;
}

std::string withoutLastCharacter(std::string_view path) {
    if (path.empty()) return {};
    // The last character, not the last byte: a name may end in a Chinese character.
    const std::size_t chars = utf8Length(path);
    return std::string(path.substr(0, utf8Offset(path, chars - 1)));
}

}  // namespace velmo
