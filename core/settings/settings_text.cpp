#include "settings/settings_text.h"

#include <cerrno>

#include "paths/file_ops.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {

Result<std::string> readSettingsText(std::string_view path) {
    Result<std::string> bytes = readRegularFile(path, kLargestSettingsFile);
    if (!bytes) return bytes.error();
    return decodeText(*bytes, TextEncoding::Cp936);
}

std::string settingsLines(std::string_view path) {
    Result<std::string> text = readSettingsText(path);
    return text ? rejoinLines(*text, kCrLf) : std::string();
}

std::string settingsJoined(std::string_view path) {
    Result<std::string> text = readSettingsText(path);
    return text ? rejoinLines(*text, "") : std::string();
}

std::optional<Error> unreadableSettingsFile(std::string_view path) {
    Result<std::string> text = readSettingsText(path);
    if (text || text.error().code == ENOENT) return std::nullopt;
    return text.error();
}

}  // namespace velmo
