#include "chm/huffman_code.h"

#include <algorithm>

namespace velmo::chm {

namespace {

// One entry of a package-merge list: a single symbol, or a package of two entries of the list below.
struct Item {
    std::uint64_t weight;
    int symbol;  // -1 for a package
};

}  // namespace

std::vector<std::uint8_t> limitedCodeLengths(std::span<const std::uint32_t> counts, unsigned maxLength) {
    std::vector<std::uint8_t> lengths(counts.size(), 0);
    std::vector<int> used;
    for (std::size_t s = 0; s < counts.size(); ++s)
        if (counts[s]) used.push_back(static_cast<int>(s));
    if (used.empty()) return lengths;
    if (used.size() == 1) {
        // A lone code would leave half the code space unused, which the decoders refuse.
        lengths[used[0]] = 1;
        lengths[used[0] == 0 ? 1 : 0] = 1;
        return lengths;
    }

    std::vector<Item> leaves;
    leaves.reserve(used.size());
    for (int s : used) leaves.push_back({counts[s], s});
    std::stable_sort(leaves.begin(), leaves.end(), [](const Item& a, const Item& b) { return a.weight < b.weight; });

    // levels[0] is the deepest list; each further list merges the leaves with the packages of the one
    // below it.
    std::vector<std::vector<Item>> levels(maxLength);
    levels[0] = leaves;
    for (unsigned level = 1; level < maxLength; ++level) {
        const std::vector<Item>& below = levels[level - 1];
        std::vector<Item> packages;
        packages.reserve(below.size() / 2);
        for (std::size_t i = 0; i + 1 < below.size(); i += 2)
            packages.push_back({below[i].weight + below[i + 1].weight, -1});
        std::vector<Item>& merged = levels[level];
        merged.resize(leaves.size() + packages.size());
        std::merge(leaves.begin(), leaves.end(), packages.begin(), packages.end(), merged.begin(),
                   [](const Item& a, const Item& b) { return a.weight < b.weight; });
    }

    // Taking the 2n - 2 lightest entries of the top list selects, in each list below, as many entries
    // as the packages taken above hold; every time a symbol is taken its code grows by one bit.
    std::size_t take = 2 * leaves.size() - 2;
    for (unsigned level = maxLength; level-- > 0;) {
        std::size_t packagesTaken = 0;
        for (std::size_t i = 0; i < take; ++i) {
            if (levels[level][i].symbol < 0)
                ++packagesTaken;
            else
                ++lengths[levels[level][i].symbol];
        }
        take = 2 * packagesTaken;
    }
    return lengths;
}

std::vector<std::uint32_t> canonicalCodes(std::span<const std::uint8_t> lengths) {
    std::uint32_t countOfLength[33] = {};
    for (std::uint8_t l : lengths) ++countOfLength[l];
    countOfLength[0] = 0;
    std::uint32_t next[33] = {};
    std::uint32_t code = 0;
    for (unsigned l = 1; l <= 32; ++l) {
        code = (code + countOfLength[l - 1]) << 1;
        next[l] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
}

}  // namespace velmo::chm
