#pragma once
// The one place a toolbox deletes a user's source file: only after what replaces it is on the disk.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace velmo {

// Flushes every output to the disk, then deletes the source. An output that is the source itself
// (a file processed in place) means there is nothing to delete. Fails, leaving the source, when an
// output is missing or cannot be flushed.
Status removeSourceAfter(std::string_view source, const std::vector<std::string>& outputs);

}  // namespace velmo
