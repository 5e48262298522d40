#pragma once
// The file splitter: a file becomes numbered pieces of a fixed size in a folder named after it, with
// two scripts beside them that join the pieces again without this program.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "frontend.h"
#include "paths/file_reader.h"
#include "toolbox/batch_report.h"

namespace velmo {

// Writes the pieces of the input (at least one piece long) into pieceFolder, then N + "Join.bat" and
// N + "Join.sh", as one set (PieceSetWriter): it replaces an earlier split of the same name whole, or
// nothing changes. keepGoing is asked before each piece; false ends the split as a failure that
// leaves nothing. Returns the pieces' paths in order.
Result<std::vector<std::string>> splitFile(FileReader& input, std::uint64_t pieceBytes, std::string_view pieceFolder,
                                           std::string_view fileName, const std::function<bool()>& keepGoing);

struct SplitBatch {
    std::vector<std::string> sources;  // full paths of the selected files, in list order
    std::string saveFolder;            // each file's pieces go into saveFolder/<file name>/
    std::string sizeText = "1413";     // piece size in kilobytes, as typed
    bool keepSource = true;
};

// The split with the window's messages and wait captions. A source is deleted (keepSource off) only
// once all its pieces and scripts are on the disk, and only when it is still the file that was read
// (source_removal). Sources whose path ends in "whb" are skipped. The closing caption "处理完毕!" only
// follows a batch that fully succeeded; any other ends with a summary of what failed.
BatchReport runSplitBatch(const SplitBatch& batch, Frontend& frontend);

}  // namespace velmo
