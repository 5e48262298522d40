#pragma once
// Character references of HTML ("&amp;", "&#20013;", "&#x4E2D;").

#include <optional>
#include <string_view>

namespace velmo {

// The character a named reference stands for (name without "&" and ";"); nullopt when unknown.
std::optional<char32_t> namedReference(std::string_view name);

// Whether browsers take the name as a reference even without its ";" ("&nbsp" and a few more).
bool isLegacyReference(std::string_view name);

// The character of a numeric reference, as browsers read it: C1 controls as windows-1252, and
// nothing a character cannot be (0, surrogates, beyond U+10FFFF) but U+FFFD.
char32_t numericReference(unsigned long long value);

}  // namespace velmo
