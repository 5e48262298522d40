#pragma once
// The pieces and join scripts of one split as a set that takes the place of the earlier set of the
// same name whole. The set is written into a hidden staging folder inside the pieces' folder and
// moved into place only once every piece is on the disk: first the earlier set's scripts go (from
// then on nothing there joins), then its pieces, then the new pieces, and the new scripts last.
// Whenever the work stops, a set that has its scripts is complete. A split that fails before the move
// leaves the earlier set as it was; one that fails during the move (a rename inside one folder) leaves
// neither; none leaves pieces of its own behind. The staging folder of a split that was killed goes with the next split
// of the name; a split of the same name into the same folder at the same moment loses its staging
// folder then and fails, which costs nothing of the user's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "paths/file_reader.h"

namespace velmo {

class PieceSetWriter {
public:
    PieceSetWriter(std::string_view pieceFolder, std::string_view fileName);
    // Without a successful commit(), removes the staging folder with everything in it.
    ~PieceSetWriter();
    PieceSetWriter(const PieceSetWriter&) = delete;
    PieceSetWriter& operator=(const PieceSetWriter&) = delete;

    Status status() const { return status_; }  // whether the staging folder could be made

    // Stages the next piece: length bytes of the input from offset on.
    Status addPiece(const FileReader& input, std::uint64_t offset, std::uint64_t length);

    // Stages the join scripts, flushes the set to the disk and moves it into the pieces' folder.
    // Returns the pieces' final paths in order.
    Result<std::vector<std::string>> commit(std::uint64_t totalBytes);

private:
    Status moveIntoPlace();
    void removeAbandonedStaging();
    void removeStaged();

    std::string folder_;
    std::string fileName_;
    std::string staging_;
    std::vector<std::string> names_;  // the staged pieces' names, in order
    std::vector<std::string> moved_;  // final paths already moved out of staging by a commit
    Status status_;
    bool committed_ = false;
};

}  // namespace velmo
