#include "chm/lzx_tree_writer.h"

#include <algorithm>
#include <vector>

#include "chm/huffman_code.h"
#include "chm/lzx_format.h"

namespace velmo::chm {

namespace {

// Pretree symbols 0-16 change one length (new = previous - symbol, modulo 17); 17 and 18 set a run of
// lengths to 0; 19 sets a run of 4 or 5 lengths to one value, given as a change to the first of them.
constexpr unsigned kShortZeroRun = 17;  // 4-19 zeros, 4 extra bits
constexpr unsigned kLongZeroRun = 18;   // 20-51 zeros, 5 extra bits
constexpr unsigned kSameRun = 19;       // 4-5 equal lengths, 1 extra bit, then a change symbol

struct PretreeSymbol {
    std::uint8_t symbol;
    std::uint8_t extraCount;
    std::uint8_t extra;
};

std::uint8_t change(std::uint8_t previous, std::uint8_t length) {
    return static_cast<std::uint8_t>((previous + 17 - length) % 17);
}

std::vector<PretreeSymbol> pretreeSymbols(std::span<const std::uint8_t> previous,
                                          std::span<const std::uint8_t> lengths) {
    std::vector<PretreeSymbol> symbols;
    for (std::size_t i = 0; i < lengths.size();) {
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == lengths[i]) ++run;
        if (lengths[i] == 0 && run >= 20) {
            run = std::min<std::size_t>(run, 51);
            symbols.push_back({kLongZeroRun, 5, static_cast<std::uint8_t>(run - 20)});
        } else if (lengths[i] == 0 && run >= 4) {
            symbols.push_back({kShortZeroRun, 4, static_cast<std::uint8_t>(run - 4)});
        } else if (run >= 4) {
            run = std::min<std::size_t>(run, 5);
            symbols.push_back({kSameRun, 1, static_cast<std::uint8_t>(run - 4)});
            symbols.push_back({change(previous[i], lengths[i]), 0, 0});
        } else {
            run = 1;
            symbols.push_back({change(previous[i], lengths[i]), 0, 0});
        }
        i += run;
    }
    return symbols;
}

}  // namespace

void writeLzxLengths(LzxBitWriter& out, std::span<const std::uint8_t> previous, std::span<const std::uint8_t> lengths) {
    const std::vector<PretreeSymbol> symbols = pretreeSymbols(previous, lengths);
    std::uint32_t counts[kLzxPretreeSymbols] = {};
    for (const PretreeSymbol& s : symbols) ++counts[s.symbol];
    std::vector<std::uint8_t> pretree = limitedCodeLengths(counts, kLzxMaxPretreeCodeLength);
    const std::vector<std::uint32_t> codes = canonicalCodes(pretree);
    for (std::uint8_t l : pretree) out.write(l, 4);
    for (const PretreeSymbol& s : symbols) {
        out.write(codes[s.symbol], pretree[s.symbol]);
        if (s.extraCount) out.write(s.extra, s.extraCount);
    }
}

}  // namespace velmo::chm
