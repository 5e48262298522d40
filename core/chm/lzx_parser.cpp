#include "chm/lzx_parser.h"

#include <algorithm>
#include <cmath>

#include "chm/lzx_format.h"

namespace velmo::chm {

namespace {

constexpr unsigned kChainDepth = 48;
constexpr std::uint32_t kNiceLength = 128;
// A match this long is taken without looking one byte further.
constexpr std::uint32_t kLazyLimit = 48;

constexpr int kBit = 16;
// Guesses before any tree exists.
constexpr int kDefaultLiteralCost = 8 * kBit;
constexpr int kDefaultMatchSymbolCost = 9 * kBit;
constexpr int kDefaultLengthSymbolCost = 6 * kBit;
// A symbol the trees do not have would need a long code.
constexpr int kUnusedSymbolCost = 13 * kBit;

}  // namespace

LzxParser::LzxParser(std::span<const std::uint8_t> data, int windowBits)
    : data_(data),
      finder_(data, lzxMaxOffset(windowBits), kChainDepth, kNiceLength),
      mainCost_(lzxMainSymbols(windowBits), kDefaultMatchSymbolCost),
      lengthCost_(kLzxNumSecondaryLengths, kDefaultLengthSymbolCost) {
    std::fill(mainCost_.begin(), mainCost_.begin() + kLzxNumChars, kDefaultLiteralCost);
}

void LzxParser::learnCosts(std::span<const std::uint8_t> mainLengths, std::span<const std::uint8_t> lengthLengths) {
    for (std::size_t s = 0; s < mainLengths.size(); ++s)
        mainCost_[s] = mainLengths[s] ? mainLengths[s] * kBit : kUnusedSymbolCost;
    for (std::size_t s = 0; s < lengthLengths.size(); ++s)
        lengthCost_[s] = lengthLengths[s] ? lengthLengths[s] * kBit : kUnusedSymbolCost;
}

void LzxParser::estimateCosts(std::span<const std::uint8_t> bytes) {
    std::uint32_t counts[kLzxNumChars] = {};
    for (std::uint8_t b : bytes) ++counts[b];
    for (unsigned c = 0; c < kLzxNumChars; ++c)
        mainCost_[c] =
            counts[c] ? static_cast<int>(std::log2(static_cast<double>(bytes.size()) / counts[c]) * kBit) + kBit / 2
                      : kUnusedSymbolCost;
}

int LzxParser::matchCost(std::uint32_t length, unsigned slot) const {
    const std::uint32_t header = std::min(length - kLzxMinMatch, kLzxNumPrimaryLengths);
    int cost = mainCost_[kLzxNumChars + slot * 8 + header] + static_cast<int>(lzxExtraBits(slot)) * kBit;
    if (header == kLzxNumPrimaryLengths) cost += lengthCost_[length - kLzxMinMatch - kLzxNumPrimaryLengths];
    return cost;
}

unsigned LzxParser::slotFor(std::uint32_t offset) const {
    for (unsigned r = 0; r < kLzxRepeatedOffsets; ++r)
        if (repeated_[r] == offset) return r;
    return lzxSlotOf(offset + 2);
}

LzxParser::Choice LzxParser::bestAt(std::size_t pos, std::size_t end) {
    finder_.insertUpTo(pos);
    Choice best;
    const auto limit = static_cast<std::uint32_t>(std::min<std::size_t>(kLzxMaxMatch, end - pos));
    if (limit < kLzxMinMatch) return best;
    auto consider = [&](std::uint32_t length, std::uint32_t offset, unsigned slot) {
        if (length < kLzxMinMatch) return;
        const int gain = literalCostBefore_[pos + length - rangeBegin_] - literalCostBefore_[pos - rangeBegin_] -
                         matchCost(length, slot);
        if (gain > best.gain) best = {length, offset, gain};
    };
    for (unsigned r = 0; r < kLzxRepeatedOffsets; ++r)
        if (repeated_[r] <= pos) consider(finder_.matchLength(pos, repeated_[r], limit), repeated_[r], r);
    LzxMatch found[8];
    const std::size_t count = finder_.find(pos, limit, found);
    for (std::size_t i = 0; i < count; ++i) consider(found[i].length, found[i].offset, slotFor(found[i].offset));
    return best;
}

void LzxParser::emitMatch(const Choice& choice, std::vector<LzxToken>& tokens) {
    const unsigned slot = slotFor(choice.offset);
    LzxToken token{};
    token.length = static_cast<std::uint16_t>(choice.length);
    const std::uint32_t header = std::min(choice.length - kLzxMinMatch, kLzxNumPrimaryLengths);
    token.mainSymbol = static_cast<std::uint16_t>(kLzxNumChars + slot * 8 + header);
    if (header == kLzxNumPrimaryLengths)
        token.lengthSymbol = static_cast<std::uint8_t>(choice.length - kLzxMinMatch - kLzxNumPrimaryLengths);
    if (slot >= kLzxRepeatedOffsets) {
        token.extraCount = static_cast<std::uint8_t>(lzxExtraBits(slot));
        token.extraBits = choice.offset + 2 - kLzxPositionBase[slot];
        repeated_[2] = repeated_[1];
        repeated_[1] = repeated_[0];
        repeated_[0] = choice.offset;
    } else {
        std::swap(repeated_[0], repeated_[slot]);
    }
    tokens.push_back(token);
}

void LzxParser::parse(std::size_t begin, std::size_t end, std::vector<LzxToken>& tokens) {
    rangeBegin_ = begin;
    literalCostBefore_.resize(end - begin + 1);
    literalCostBefore_[0] = 0;
    for (std::size_t i = begin; i < end; ++i)
        literalCostBefore_[i - begin + 1] = literalCostBefore_[i - begin] + mainCost_[data_[i]];
    std::size_t pos = begin;
    Choice current = bestAt(pos, end);
    while (pos < end) {
        if (current.gain <= 0) {
            tokens.push_back({0, data_[pos], 1, 0, 0});
            ++pos;
            if (pos < end) current = bestAt(pos, end);
            continue;
        }
        if (current.length < kLazyLimit && pos + 1 < end) {
            // A literal costs no more here than the byte's own code, and it leaves the repeated
            // offsets as they are: the match one byte on is judged under the same conditions.
            const Choice next = bestAt(pos + 1, end);
            if (next.gain > current.gain) {
                tokens.push_back({0, data_[pos], 1, 0, 0});
                ++pos;
                current = next;
                continue;
            }
        }
        emitMatch(current, tokens);
        pos += current.length;
        if (pos < end) current = bestAt(pos, end);
    }
}

}  // namespace velmo::chm
