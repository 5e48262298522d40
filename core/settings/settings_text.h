#pragma once
// Reading the program folder's settings files. They are small text files, but the folder is the user's:
// a settings file may be a link to a device, a folder, or a file of any size. Only a regular file (or a
// link to one) of a sane size is read; anything else counts as unreadable and is never waited on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

// Far above any settings file the program writes.
inline constexpr std::uint64_t kLargestSettingsFile = std::uint64_t{4} << 20;

// The file's text, read as code page 936. The error's code is ENOENT when there is no file.
Result<std::string> readSettingsText(std::string_view path);

// Every line followed by CR LF / all lines joined; "" when missing or unreadable.
std::string settingsLines(std::string_view path);
std::string settingsJoined(std::string_view path);

// Why the file, which exists, cannot be read as a settings file; nullopt when it can be read or is missing.
std::optional<Error> unreadableSettingsFile(std::string_view path);

}  // namespace velmo
