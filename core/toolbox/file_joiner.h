#pragma once
// The file joiner: the pieces of one split file become the file again.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "frontend.h"
#include "toolbox/batch_report.h"

namespace velmo {

// Streams the pieces (full paths, in join order) into saveFolder/fileName, which appears whole or not
// at all. When the save folder holds a folder of that name (the pieces' own folder, when they were
// split into this save folder) the file goes into the pieces' folder instead, where the join scripts
// put it too. Returns the path written.
Result<std::string> FileJoin(const std::vector<std::string>& orderedPieces, std::string_view saveFolder,
                             std::string_view fileName);

struct JoinBatch {
    std::vector<std::string> pieces;  // full paths of the listed pieces
    std::string saveFolder;
};

// The join with the window's messages. Before anything is written the pieces must belong to one
// file, run from 1 to their last number without a gap, have the sizes one split gives (all equal but
// the last, which is not larger), and be as many, and together as large, as the split's join scripts
// beside them record; otherwise the reason is shown and nothing is written. Without those scripts a
// set cannot be known to be whole, so it is refused too.
BatchReport runJoinBatch(const JoinBatch& batch, Frontend& frontend);

}  // namespace velmo
