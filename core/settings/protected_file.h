#pragma once
// The main window's own settings files are write-protected between uses: a writer lifts the
// protection, replaces the file atomically and protects it again.

#include <string_view>

#include "common/result.h"

namespace velmo {

// Writes the bytes under the protection protocol; a file that exists but cannot be read is kept
// (checkReplaceable).
Status writeProtectedFile(std::string_view path, std::string_view bytes);

// Writes text + CR LF in code page 936 under the protection protocol.
Status writeProtectedTextFile(std::string_view path, std::string_view text);

}  // namespace velmo
