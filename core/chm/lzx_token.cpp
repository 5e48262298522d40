#include "chm/lzx_token.h"

#include "chm/huffman_code.h"

namespace velmo::chm {

LzxTrees lzxTreesFor(std::span<const LzxToken> tokens, int windowBits) {
    std::vector<std::uint32_t> mainCounts(lzxMainSymbols(windowBits), 0);
    std::vector<std::uint32_t> lengthCounts(kLzxNumSecondaryLengths, 0);
    for (const LzxToken& t : tokens) {
        ++mainCounts[t.mainSymbol];
        if (hasLengthSymbol(t)) ++lengthCounts[t.lengthSymbol];
    }
    return {limitedCodeLengths(mainCounts, kLzxMaxCodeLength), limitedCodeLengths(lengthCounts, kLzxMaxCodeLength)};
}

}  // namespace velmo::chm
