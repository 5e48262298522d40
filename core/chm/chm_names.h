#pragma once
// The names a CHM directory lists and the order it lists them in. Readers find a name by binary search
// through the index and listing chunks, comparing as HTML Help does: ignoring the case of ASCII letters
// and otherwise by character (libmspack compares decoded UTF-8 code points, chmlib bytes with
// strcasecmp; for valid UTF-8 both agree). A directory sorted any other way loses names to them.

#include <string_view>

#include "common/result.h"

namespace velmo::chm {

// chmlib copies each name into a buffer of 512 bytes with its terminator.
inline constexpr std::size_t kMaxNameBytes = 511;

// Whether a names precedes b in directory order.
bool precedesInDirectory(std::string_view a, std::string_view b);
// Whether two names are the same entry to a reader.
bool sameEntryName(std::string_view a, std::string_view b);

// A book's own file: starts with "/", valid UTF-8, no NUL, not a folder name, short enough for every
// reader.
Status checkFileName(std::string_view name);

}  // namespace velmo::chm
