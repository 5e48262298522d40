#include "chm/lzx_interval_encoder.h"

#include <algorithm>

#include "chm/huffman_code.h"
#include "chm/lzx_bit_writer.h"
#include "chm/lzx_format.h"
#include "chm/lzx_parser.h"
#include "chm/lzx_tree_writer.h"

namespace velmo::chm {

namespace {

// Frames per block: longer blocks spread the cost of the trees wider, shorter ones follow changing
// content more closely. The first block of an interval is parsed with guessed costs, so it is kept
// short: the next one learns from its trees.
constexpr std::size_t kFirstBlockFrames = 1;
constexpr std::size_t kBlockFrames = 2;

struct Block {
    std::vector<LzxToken> tokens;
    std::vector<std::size_t> frameEnds;  // token index where each frame of the block ends
};

struct Trees {
    std::vector<std::uint8_t> main, length;
};

bool hasLengthSymbol(const LzxToken& t) {
    return t.mainSymbol >= kLzxNumChars && ((t.mainSymbol - kLzxNumChars) & 7) == kLzxNumPrimaryLengths;
}

Trees treesFor(const Block& block, int windowBits) {
    std::vector<std::uint32_t> mainCounts(lzxMainSymbols(windowBits), 0);
    std::vector<std::uint32_t> lengthCounts(kLzxNumSecondaryLengths, 0);
    for (const LzxToken& t : block.tokens) {
        ++mainCounts[t.mainSymbol];
        if (hasLengthSymbol(t)) ++lengthCounts[t.lengthSymbol];
    }
    return {limitedCodeLengths(mainCounts, kLzxMaxCodeLength), limitedCodeLengths(lengthCounts, kLzxMaxCodeLength)};
}

void parseBlock(LzxParser& parser, std::size_t first, std::size_t last, std::size_t contentLength, Block& block) {
    block.tokens.clear();
    block.frameEnds.clear();
    for (std::size_t f = first; f < last; ++f) {
        const std::size_t begin = f * kLzxFrameSize, end = begin + kLzxFrameSize;
        if (contentLength > begin && contentLength < end) {
            parser.parse(begin, contentLength, block.tokens);
            parser.parse(contentLength, end, block.tokens);
        } else {
            parser.parse(begin, end, block.tokens);
        }
        block.frameEnds.push_back(block.tokens.size());
    }
}

class IntervalWriter {
public:
    explicit IntervalWriter(int windowBits)
        : held_{std::vector<std::uint8_t>(lzxMainSymbols(windowBits), 0),
                std::vector<std::uint8_t>(kLzxNumSecondaryLengths, 0)} {
        out_.write(0, 1);  // no E8 call translation: pages are not x86 code
    }

    // Writes a verbatim block, its frames each ending on a word boundary; records where each frame
    // after the first begins, but none after the interval's last frame.
    void write(const Block& block, Trees trees, std::vector<std::uint32_t>& frameOffsets, bool endsInterval) {
        std::uint32_t size = 0;
        for (const LzxToken& t : block.tokens) size += t.length;
        out_.write(kLzxBlockTypeVerbatim, 3);
        out_.write(size, 24);
        const std::span<const std::uint8_t> heldMain(held_.main), main(trees.main);
        writeLzxLengths(out_, heldMain.first(kLzxNumChars), main.first(kLzxNumChars));
        writeLzxLengths(out_, heldMain.subspan(kLzxNumChars), main.subspan(kLzxNumChars));
        writeLzxLengths(out_, held_.length, trees.length);
        held_ = std::move(trees);

        const std::vector<std::uint32_t> mainCodes = canonicalCodes(held_.main);
        const std::vector<std::uint32_t> lengthCodes = canonicalCodes(held_.length);
        std::size_t t = 0;
        for (std::size_t f = 0; f < block.frameEnds.size(); ++f) {
            for (; t < block.frameEnds[f]; ++t) {
                const LzxToken& token = block.tokens[t];
                out_.write(mainCodes[token.mainSymbol], held_.main[token.mainSymbol]);
                if (hasLengthSymbol(token))
                    out_.write(lengthCodes[token.lengthSymbol], held_.length[token.lengthSymbol]);
                if (token.extraCount) out_.write(token.extraBits, token.extraCount);
            }
            out_.alignToWord();
            if (!(endsInterval && f + 1 == block.frameEnds.size()))
                frameOffsets.push_back(static_cast<std::uint32_t>(out_.size()));
        }
    }

    const Trees& held() const { return held_; }
    std::vector<std::uint8_t> take() { return std::move(out_.bytes()); }

private:
    LzxBitWriter out_;
    // The trees the decoder holds: each block's are written as changes to the previous block's.
    Trees held_;
};

}  // namespace

LzxEncodedInterval encodeLzxInterval(std::span<const std::uint8_t> data, std::size_t contentLength, int windowBits) {
    LzxEncodedInterval result;
    result.frameOffsets.push_back(0);
    LzxParser parser(data, windowBits);
    IntervalWriter writer(windowBits);
    const std::size_t frames = data.size() / kLzxFrameSize;
    Block block;
    for (std::size_t first = 0, last; first < frames; first = last) {
        last = std::min(first + (first == 0 ? kFirstBlockFrames : kBlockFrames), frames);
        if (first == 0) parser.estimateCosts(data.subspan(0, last * kLzxFrameSize));
        parseBlock(parser, first, last, contentLength, block);
        Trees trees = treesFor(block, windowBits);
        parser.learnCosts(trees.main, trees.length);
        writer.write(block, std::move(trees), result.frameOffsets, last == frames);
    }
    result.bytes = writer.take();
    return result;
}

}  // namespace velmo::chm
