// Piece names, size texts and join scripts as a user's folder may hold them: one name per line, and
// the whole input read as a script.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/strings.h"
#include "toolbox/join_scripts.h"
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
        // Whatever the names, the scripts written for them read back as this set.
        const std::optional<velmo::SplitRecord> record =
            velmo::parseJoinShellScript(velmo::joinShellScript(names.front(), names, size));
        if (!record || record->pieces != names.size() || record->totalBytes != size) std::abort();
        const std::optional<std::uint64_t> count = velmo::parseJoinBatchText(velmo::joinBatchText("f", names));
        if (count && *count != names.size()) std::abort();
    }
    (void)velmo::parseJoinShellScript(text);
    (void)velmo::parseJoinBatchText(text);
    return 0;
}
