#include "chm/lzx_parser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chm/lzx_format.h"

namespace velmo::chm {

namespace {

constexpr unsigned kChainDepth = 32;
constexpr unsigned kMatchesPerPosition = 8;
// A match this long is taken as it stands, and the positions it covers are neither searched nor
// priced: long repeats would otherwise cost a pass over every length at every byte.
constexpr std::uint32_t kNiceLength = 96;

constexpr int kBit = 16;
constexpr int kUnreached = std::numeric_limits<int>::max();
// Guesses before any tree exists.
constexpr int kDefaultLiteralCost = 8 * kBit;
constexpr int kDefaultMatchSymbolCost = 9 * kBit;
constexpr int kDefaultLengthSymbolCost = 6 * kBit;
// A symbol the trees do not have would need a long code.
constexpr int kUnusedSymbolCost = 13 * kBit;

// The slot an offset is sent in: a repeated one's if it is one, else the slot of the formatted offset.
unsigned slotFor(std::uint32_t offset, const std::array<std::uint32_t, 3>& repeated) {
    for (unsigned r = 0; r < kLzxRepeatedOffsets; ++r)
        if (repeated[r] == offset) return r;
    return lzxSlotOf(offset + 2);
}

// The repeated offsets after a match, as the decoder keeps them.
std::array<std::uint32_t, 3> repeatedAfter(std::array<std::uint32_t, 3> repeated, std::uint32_t offset, unsigned slot) {
    if (slot < kLzxRepeatedOffsets) {
        std::swap(repeated[0], repeated[slot]);
        return repeated;
    }
    return {offset, repeated[0], repeated[1]};
}

}  // namespace

LzxParser::LzxParser(std::span<const std::uint8_t> data, int windowBits)
    : data_(data),
      windowBits_(windowBits),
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
    for (unsigned c = 0; c < kLzxNumChars; ++c) {
        const double share = static_cast<double>(counts[c]) / static_cast<double>(bytes.size());
        mainCost_[c] = counts[c] ? static_cast<int>(-std::log2(share) * kBit) + kBit / 2 : kUnusedSymbolCost;
    }
}

int LzxParser::matchCost(std::uint32_t length, unsigned slot) const {
    const std::uint32_t header = std::min(length - kLzxMinMatch, kLzxNumPrimaryLengths);
    int cost = mainCost_[kLzxNumChars + slot * 8 + header] + static_cast<int>(lzxExtraBits(slot)) * kBit;
    if (header == kLzxNumPrimaryLengths) cost += lengthCost_[length - kLzxMinMatch - kLzxNumPrimaryLengths];
    return cost;
}

void LzxParser::findMatches(std::size_t begin, std::size_t end) {
    const std::size_t n = end - begin;
    matches_.clear();
    matchesAt_.assign(n + 1, 0);
    LzxMatch found[kMatchesPerPosition];
    for (std::size_t i = 0; i < n;) {
        finder_.insertUpTo(begin + i);
        const auto limit = static_cast<std::uint32_t>(std::min<std::size_t>(kLzxMaxMatch, n - i));
        const std::size_t count = finder_.find(begin + i, limit, found);
        matchesAt_[i] = static_cast<std::uint32_t>(matches_.size());
        matches_.insert(matches_.end(), found, found + count);
        const std::size_t skip = count && found[count - 1].length >= kNiceLength ? found[count - 1].length : 1;
        for (std::size_t k = 1; k < skip; ++k) matchesAt_[i + k] = static_cast<std::uint32_t>(matches_.size());
        i += skip;
    }
    matchesAt_[n] = static_cast<std::uint32_t>(matches_.size());
}

void LzxParser::findCheapestPath(std::size_t begin, std::size_t end) {
    const std::size_t n = end - begin;
    steps_.assign(n + 1, Step{kUnreached, 0, 0, {}});
    steps_[0] = Step{0, 0, 0, repeated_};
    for (std::size_t i = 0; i < n;) {
        const Step here = steps_[i];
        const std::size_t pos = begin + i;
        auto reach = [&](std::uint32_t length, int cost, std::uint32_t offset, const Offsets& repeated) {
            Step& there = steps_[i + length];
            if (here.cost + cost < there.cost) there = Step{here.cost + cost, offset, length, repeated};
        };
        reach(1, mainCost_[data_[pos]], 0, here.repeated);

        const auto limit = static_cast<std::uint32_t>(std::min<std::size_t>(kLzxMaxMatch, n - i));
        std::uint32_t longest = 0;
        if (limit >= kLzxMinMatch) {
            for (unsigned r = 0; r < kLzxRepeatedOffsets; ++r) {
                const std::uint32_t offset = here.repeated[r];
                // The decoder's state begins at the interval's first byte; a repeated offset met
                // earlier in the list is sent in that earlier slot.
                if (offset > pos || (r > 0 && offset == here.repeated[0]) || (r == 2 && offset == here.repeated[1]))
                    continue;
                const std::uint32_t length = finder_.matchLength(pos, offset, limit);
                const Offsets after = repeatedAfter(here.repeated, offset, r);
                for (std::uint32_t l = kLzxMinMatch; l <= length; ++l) reach(l, matchCost(l, r), offset, after);
                longest = std::max(longest, length);
            }
            std::uint32_t shorter = kLzxMinMatch;  // every length up to here is priced with a nearer offset
            for (std::uint32_t m = matchesAt_[i]; m < matchesAt_[i + 1]; ++m) {
                const LzxMatch match = matches_[m];
                // A repeated offset's every length is priced above, and more cheaply.
                if (match.offset == here.repeated[0] || match.offset == here.repeated[1] ||
                    match.offset == here.repeated[2]) {
                    shorter = match.length;
                    continue;
                }
                const unsigned slot = lzxSlotOf(match.offset + 2);
                const Offsets after = {match.offset, here.repeated[0], here.repeated[1]};
                for (std::uint32_t l = shorter + 1; l <= match.length; ++l)
                    reach(l, matchCost(l, slot), match.offset, after);
                shorter = match.length;
                longest = std::max(longest, match.length);
            }
        }
        i += longest >= kNiceLength ? longest : 1;
    }
}

void LzxParser::emitPath(std::size_t begin, std::size_t end, std::vector<LzxToken>& tokens) {
    std::vector<std::size_t> path;
    for (std::size_t i = end - begin; i > 0; i -= steps_[i].length) path.push_back(i);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const Step& step = steps_[*it];
        const std::size_t pos = begin + *it - step.length;
        if (step.offset == 0) {
            tokens.push_back({0, data_[pos], 1, 0, 0});
            continue;
        }
        const unsigned slot = slotFor(step.offset, repeated_);
        LzxToken token{};
        token.length = static_cast<std::uint16_t>(step.length);
        const std::uint32_t header = std::min(step.length - kLzxMinMatch, kLzxNumPrimaryLengths);
        token.mainSymbol = static_cast<std::uint16_t>(kLzxNumChars + slot * 8 + header);
        if (header == kLzxNumPrimaryLengths)
            token.lengthSymbol = static_cast<std::uint8_t>(step.length - kLzxMinMatch - kLzxNumPrimaryLengths);
        if (slot >= kLzxRepeatedOffsets) {
            token.extraCount = static_cast<std::uint8_t>(lzxExtraBits(slot));
            token.extraBits = step.offset + 2 - kLzxPositionBase[slot];
        }
        repeated_ = repeatedAfter(repeated_, step.offset, slot);
        tokens.push_back(token);
    }
}

void LzxParser::parse(std::size_t begin, std::size_t end, std::vector<LzxToken>& tokens, bool rehearse) {
    if (begin == end) return;
    findMatches(begin, end);
    if (rehearse) {
        const Offsets before = repeated_;
        std::vector<LzxToken> rehearsal;
        findCheapestPath(begin, end);
        emitPath(begin, end, rehearsal);
        repeated_ = before;
        const LzxTrees trees = lzxTreesFor(rehearsal, windowBits_);
        learnCosts(trees.main, trees.length);
    }
    findCheapestPath(begin, end);
    emitPath(begin, end, tokens);
}

}  // namespace velmo::chm
