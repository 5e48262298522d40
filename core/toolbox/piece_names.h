#pragma once
// The splitter's names: the piece size typed by the user, the numbered piece names, and the order
// pieces are joined in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace velmo {

inline constexpr std::string_view kPieceExtension = ".whb";

struct PieceSize {
    double kilobytes = 0;     // the number the text starts with; 0 when it starts with none
    std::uint64_t bytes = 0;  // kilobytes x 1024 rounded to the nearest whole number, halves to even
};

// The piece size from the size box ("1413" is 1446912 bytes, "1.5K" is 1536). Usable only when
// kilobytes is at least 1.
PieceSize parsePieceSize(std::string_view text);

// P / 1024 as the messages show it: "1413", "1.5".
std::string formatKilobytes(std::uint64_t pieceBytes);

// "name.00001.whb" ... "name.09999.whb", "name.10000.whb", "name.123456.whb".
std::string pieceFileName(std::string_view fileName, std::uint64_t number);

struct PieceName {
    std::string fileName;  // the name of the file the piece belongs to
    std::uint64_t number = 0;
};

// The parts of a piece's name, or nullopt when the name is not one the splitter writes.
std::optional<PieceName> parsePieceName(std::string_view pieceName);

// True when both names are pieces of the same file (its name compared ignoring letter case).
bool IsTheSameFilePart(std::string_view name1, std::string_view name2);

// The message for a set that lacks the piece of that number.
std::string missingPieceMessage(std::string_view fileName, std::uint64_t number);

// The join order of the pieces (file names, no folders) as indices into the list: by piece number,
// which name order gets wrong from piece 100000 on. Refused with the text to show when the names
// belong to different files or are not piece names, or when a number from 1 up to the last one is
// missing or appears twice.
Result<std::vector<std::size_t>> orderPieces(const std::vector<std::string>& pieceNames);

}  // namespace velmo
