#pragma once
// The two scripts the splitter leaves beside the pieces, N + "Join.bat" and N + "Join.sh", which join
// them again without this program; and what the joiner reads back from them: how many pieces the
// split made and, from the shell script, how large the file was. They are written after every piece
// is in place, so a set with its scripts is a whole set.
//
// A file name is outside input here: it reaches a script only quoted, never where the shell or cmd
// could read part of it as a command.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace velmo {

std::string joinBatchFileName(std::string_view fileName);  // N + "Join.bat"
std::string joinShellFileName(std::string_view fileName);  // N + "Join.sh"

// The text of N + "Join.bat" (written as code page 936, CR LF after each line):
//   copy/B "p1"+"p2"+... "N"
// with every "%" doubled, the one character cmd expands inside quotes. A name cmd cannot take
// safely even quoted (a quote, a line break or another control character, none of which Windows
// allows in a name) gets a batch file that only says to use the shell script.
std::string joinBatchText(std::string_view fileName, const std::vector<std::string>& pieceNames);

// The text of N + "Join.sh": runnable from any folder, joins into a temporary file and gives it the
// name N only when every piece was read and the total is totalBytes; otherwise it leaves nothing.
std::string joinShellScript(std::string_view fileName, const std::vector<std::string>& pieceNames,
                            std::uint64_t totalBytes);

struct SplitRecord {
    std::uint64_t pieces = 0;
    std::optional<std::uint64_t> totalBytes;  // only the shell scripts of this version record it
};

// The record in a join shell script's text; nullopt for a script without one (an earlier version's).
std::optional<SplitRecord> parseJoinShellScript(std::string_view text);

// The number of pieces the copy line of a join batch file names; nullopt when it is not such a line.
std::optional<std::uint64_t> parseJoinBatchText(std::string_view text);

// The record of the split of fileName whose scripts lie in folder: the shell script's, else the count
// of the batch file. Fails, with the text to show, when neither script is there or can be read.
Result<SplitRecord> readSplitRecord(std::string_view folder, std::string_view fileName);

}  // namespace velmo
