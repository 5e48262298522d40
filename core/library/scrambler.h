#pragma once
// The scrambling codec of library files and of the legacy encryptor: a byte stream XORed with the
// keystream of a 24-bit linear congruential generator seeded from a key. Scrambling and
// unscrambling are the same operation.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

class Scrambler {
public:
    // Fails for a key with a character outside 7-bit ASCII (its seed computation overflows).
    static Result<Scrambler> fromKey(std::string_view key);
    // The generator reseeded with -seedSum (the sum a key yields), for checks of the arithmetic.
    static Scrambler fromSeedSum(std::int32_t seedSum) { return Scrambler(seedSum); }

    // XORs the bytes in place with the next bytes of the keystream; the stream runs on across calls.
    void apply(char* data, std::size_t size);
    void apply(std::string& data) { apply(data.data(), data.size()); }

    // The generator's state, for tests of the exact arithmetic.
    std::uint32_t state() const { return state_; }

private:
    explicit Scrambler(std::int32_t seedSum);
    std::uint32_t step();

    std::uint32_t state_ = 0;  // 24 bits
};

// The description of the arithmetic overflow a non-ASCII key character causes.
inline constexpr const char* kOverflowDescription = "溢出";

}  // namespace velmo
