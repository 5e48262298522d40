// Piece names and size texts as a user's folder may hold them: one name per line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/strings.h"
#include "toolbox/piece_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> names = velmo::splitAll(text, "\n");
    (void)velmo::parsePieceSize(names.front());
    for (const std::string& name : names) {
        const std::optional<velmo::PieceName> piece = velmo::parsePieceName(name);
        if (!piece) continue;
        // Each number has exactly one name, so writing the parts back gives the name again.
        const std::optional<velmo::PieceName> again =
            velmo::parsePieceName(velmo::pieceFileName(piece->fileName, piece->number));
        if (!again || again->fileName != piece->fileName || again->number != piece->number) std::abort();
        if (!velmo::IsTheSameFilePart(name, names.front()) && velmo::IsTheSameFilePart(names.front(), name))
            std::abort();
    }
    velmo::Result<std::vector<std::size_t>> order = velmo::orderPieces(names);
    if (order) {
        std::vector<std::size_t> sorted = *order;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i] != i) std::abort();  // a permutation of the list
        (void)velmo::joinBatchLine("f", names);
        (void)velmo::joinShellScript("f", names);
    }
    return 0;
}
