#include "chm/lzx_match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmo::chm {

namespace {

constexpr unsigned kHashBits = 16;
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr unsigned kMinHashed = 3;  // two-byte matches come from the repeated offsets only

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

LzxMatchFinder::LzxMatchFinder(std::span<const std::uint8_t> data, std::uint32_t maxOffset, unsigned chainDepth,
                               std::uint32_t niceLength)
    : data_(data),
      maxOffset_(maxOffset),
      chainDepth_(chainDepth),
      niceLength_(niceLength),
      head_(std::size_t{1} << kHashBits, kNone) {
    const std::uint32_t ring = std::bit_ceil(maxOffset + 1);
    previous_.assign(std::min<std::size_t>(ring, std::bit_ceil(data.size() + 1)), kNone);
    ringMask_ = static_cast<std::uint32_t>(previous_.size() - 1);
}

std::uint32_t LzxMatchFinder::hashAt(std::size_t pos) const {
    const std::uint32_t v = data_[pos] | std::uint32_t{data_[pos + 1]} << 8 | std::uint32_t{data_[pos + 2]} << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

void LzxMatchFinder::insertUpTo(std::size_t end) {
    const std::size_t last = data_.size() >= kMinHashed ? data_.size() - kMinHashed + 1 : 0;
    for (; inserted_ < end && inserted_ < last; ++inserted_) {
        std::uint32_t& h = head_[hashAt(inserted_)];
        previous_[inserted_ & ringMask_] = h;
        h = static_cast<std::uint32_t>(inserted_);
    }
    if (inserted_ < end) inserted_ = end;
}

std::uint32_t LzxMatchFinder::matchLength(std::size_t pos, std::uint32_t offset, std::uint32_t maxLength) const {
    const std::uint8_t* a = data_.data() + pos;
    const std::uint8_t* b = a - offset;
    std::uint32_t n = 0;
    while (n + 8 <= maxLength) {
        const std::uint64_t diff = load64(a + n) ^ load64(b + n);
        if (diff) return n + static_cast<std::uint32_t>(std::countr_zero(diff) / 8);
        n += 8;
    }
    while (n < maxLength && a[n] == b[n]) ++n;
    return n;
}

std::size_t LzxMatchFinder::find(std::size_t pos, std::uint32_t maxLength, std::span<LzxMatch> found) const {
    std::size_t count = 0;
    if (maxLength < kMinHashed || pos + kMinHashed > data_.size() || found.empty()) return count;
    LzxMatch best{kMinHashed - 1, 0};
    const std::size_t reach = pos < maxOffset_ ? pos : maxOffset_;
    std::uint32_t candidate = head_[hashAt(pos)];
    for (unsigned depth = chainDepth_; candidate != kNone && depth > 0; --depth) {
        const std::size_t offset = pos - candidate;
        if (offset > reach) break;
        // A longer match must differ from the best so far at its last byte; checking that first
        // skips most candidates.
        if (data_[candidate + best.length] == data_[pos + best.length]) {
            const std::uint32_t length = matchLength(pos, static_cast<std::uint32_t>(offset), maxLength);
            if (length > best.length) {
                best = {length, static_cast<std::uint32_t>(offset)};
                if (count == found.size()) --count;  // the longest stays, the one before goes
                found[count++] = best;
                if (length >= niceLength_ || length == maxLength) break;
            }
        }
        candidate = previous_[candidate & ringMask_];
    }
    return count;
}

}  // namespace velmo::chm
