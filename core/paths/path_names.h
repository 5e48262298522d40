#pragma once
// Path and name splitting on native paths ("/" separated).

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr char kPathSeparator = '/';

// The last component; one trailing separator is removed first. A path without a separator gives "".
std::string GetLastPart(std::string_view path);

// The text between the last separator and the last "."; nullopt when the path has no base name
// (no "." at all, or the last "." stands before the last separator).
std::optional<std::string> GetBaseName(std::string_view path);

// The text after the last "."; the whole text when there is none. Separators are not considered.
std::string GetExtension(std::string_view path);

// folder + name with exactly the separator the folder lacks; the one way paths are joined.
std::string pathJoin(std::string_view folder, std::string_view name);

// The folder with one separator at its end (unchanged when it has one; "" stays "").
std::string withTrailingSeparator(std::string_view folder);

// The path less its last character (a template's companion folder). "" stays "".
std::string withoutLastCharacter(std::string_view path);

}  // namespace velmo
