#include "chm/huffman_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velmo {
namespace {

using chm::canonicalCodes;
using chm::limitedCodeLengths;

std::vector<std::uint32_t> fibonacci(std::size_t n) {
    std::vector<std::uint32_t> f{1, 1};
    while (f.size() < n) f.push_back(f[f.size() - 1] + f[f.size() - 2]);
    return f;
}

// The decoders accept only complete codes (or no code at all) and codes no longer than their tables.
TEST(HuffmanCode, LengthsAreCompleteWithinTheLimitAndOptimal) {
    const struct {
        const char* name;
        std::vector<std::uint32_t> counts;
        unsigned limit;
        std::uint64_t bits;  // the optimum for these counts and this limit; 0: not checked
    } cases[] = {
        {"textbook example", {5, 9, 12, 13, 16, 45}, 16, 224},
        {"textbook example, 3 bits at most", {5, 9, 12, 13, 16, 45}, 3, 239},
        {"unused symbols between", {0, 5, 0, 9, 12, 0, 13, 16, 45, 0}, 16, 224},
        {"one symbol", {0, 0, 7, 0}, 16, 7},
        {"only symbol 0", {3, 0, 0}, 16, 3},
        {"two symbols", {1, 1000}, 16, 1001},
        {"nothing", {0, 0, 0}, 16, 0},
        {"Fibonacci counts want 29 bits", fibonacci(30), 16, 0},
        {"Fibonacci counts, pretree limit", fibonacci(20), 15, 0},
        {"656 equal counts", std::vector<std::uint32_t>(656, 1), 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> lengths = limitedCodeLengths(c.counts, c.limit);
        ASSERT_EQ(lengths.size(), c.counts.size());
        std::uint64_t kraft = 0, bits = 0, used = 0;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            EXPECT_LE(lengths[s], c.limit);
            if (c.counts[s]) {
                EXPECT_GT(lengths[s], 0) << "symbol " << s << " occurs but has no code";
            }
            if (lengths[s]) kraft += std::uint64_t{1} << (c.limit - lengths[s]);
            bits += std::uint64_t{c.counts[s]} * lengths[s];
            used += c.counts[s] != 0;
        }
        EXPECT_EQ(kraft, used ? std::uint64_t{1} << c.limit : 0) << "incomplete code";
        if (c.bits) {
            EXPECT_EQ(bits, c.bits);
        }
    }
}

// The codes the decoders rebuild from the lengths: shorter codes first, then by symbol.
TEST(HuffmanCode, CanonicalCodesFollowLengthThenSymbolOrder) {
    const struct {
        std::vector<std::uint8_t> lengths;
        std::vector<std::uint32_t> codes;
    } cases[] = {
        {{2, 1, 3, 3}, {0b10, 0b0, 0b110, 0b111}},
        {{3, 3, 3, 3, 3, 2, 4, 4}, {0b010, 0b011, 0b100, 0b101, 0b110, 0b00, 0b1110, 0b1111}},
        {{0, 1, 0, 1}, {0, 0b0, 0, 0b1}},
    };
    for (const auto& c : cases) EXPECT_EQ(canonicalCodes(c.lengths), c.codes);
}

}  // namespace
}  // namespace velmo
