#pragma once

#include <string>

#include "common/result.h"

namespace velmo {

// What a run does once it has claimed its save folder (claimSaveFolder): creates the save folder and
// its result folder and deletes every file in the result folder, the index page first, hidden ones too
// (among them what a run killed midway left: its temporary files; subfolders stay). Returns the first
// failure; runs go on and fail where they write.
Status prepareResultFolder(const std::string& saveFolder);

}  // namespace velmo
