#pragma once
// Names of library items: templates, style sheets, effect snippets and effect categories. Each is
// typed by the user and becomes one file or folder name inside a library folder.

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "frontend.h"

namespace velmo {

// Refuses a name that would leave its library folder ("/", ".."), vanish from the lists (a leading
// "."), break a settings record (the "?" that separates its fields) or a line (control characters).
Status checkItemName(std::string_view name);

// checkItemName for the name a new or renamed item is to get; it also refuses bytes that are not UTF-8
// text, which could never be chosen again. An item that already has such a name (put there by other
// means) stays reachable through checkItemName, so it can be renamed or deleted.
Status checkNewItemName(std::string_view name);

// Asks for a name through the front end; the answer trimmed, nullopt when cancelled or blank.
std::optional<std::string> askItemName(Frontend& frontend, std::string_view prompt, std::string_view title,
                                       std::string_view initial);

}  // namespace velmo
