#include "library/scrambler.h"

#include <bit>
#include <limits>

#include "common/error.h"

namespace velmo {
namespace {

constexpr std::uint32_t kMultiplier = 0x43FD43FD;  // 1140671485
constexpr std::uint32_t kIncrement = 0xC39EC3;     // 12820163
constexpr std::uint32_t kMask = 0xFFFFFF;

}  // namespace

Result<Scrambler> Scrambler::fromKey(std::string_view key) {
    // Each character's code c times 256 is a signed 16-bit product, so only codes 0..127 fit; the
    // weighted sum of those products is a signed 32-bit value. Both are checked as the original
    // arithmetic was.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c > 127) return makeError(kOverflowDescription);
        const std::int64_t product = static_cast<std::int64_t>(c) * 256;
        sum += product * static_cast<std::int64_t>(i + 1);
        if (sum > std::numeric_limits<std::int32_t>::max()) return makeError(kOverflowDescription);
    }
    return Scrambler(static_cast<std::int32_t>(sum));
}

Scrambler::Scrambler(std::int32_t seedSum) {
    // Reseed with the negative sum: its single-precision bit pattern b gives x = (b + (b >> 24)) mod 2^24,
    // and the first value after a reseed is discarded.
    const float seed = static_cast<float>(-static_cast<std::int64_t>(seedSum));
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(seed);
    state_ = (bits + (bits >> 24)) & kMask;
    step();
}

std::uint32_t Scrambler::step() {
    state_ = (state_ * kMultiplier + kIncrement) & kMask;
    return state_;
}

void Scrambler::apply(char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // int(value * 256) of the value x / 2^24 is the top eight bits of the new state.
        const auto keyByte = static_cast<unsigned char>(step() >> 16);
        data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ keyByte);
    }
}

}  // namespace velmo
