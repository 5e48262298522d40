#pragma once
// The LZX bit stream: bits are packed most significant first into 16-bit words, and each word is
// stored low byte first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmo::chm {

class LzxBitWriter {
public:
    // Appends the low `count` bits of value (count up to 32), most significant first.
    void write(std::uint32_t value, unsigned count) {
        pending_ = (pending_ << count) | (value & mask(count));
        pendingBits_ += count;
        while (pendingBits_ >= 16) {
            pendingBits_ -= 16;
            const auto word = static_cast<std::uint16_t>(pending_ >> pendingBits_);
            bytes_.push_back(static_cast<std::uint8_t>(word));
            bytes_.push_back(static_cast<std::uint8_t>(word >> 8));
        }
    }

    // Pads with zero bits to the next word boundary, where the decoder resumes after a frame.
    void alignToWord() {
        if (pendingBits_) write(0, 16 - pendingBits_);
    }

    // Bytes completed so far; after alignToWord() every bit written is in them.
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    static std::uint64_t mask(unsigned count) { return (std::uint64_t{1} << count) - 1; }

    std::vector<std::uint8_t> bytes_;
    std::uint64_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

}  // namespace velmo::chm
