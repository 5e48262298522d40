#pragma once

#include <string>

#include "common/result.h"

namespace velmo {

// What the start command does before a run: creates the save folder and its result folder and deletes
// every file in the result folder, hidden ones too (subfolders stay). Returns the first failure; the window ignores it.
Status prepareResultFolder(const std::string& saveFolder);

}  // namespace velmo
