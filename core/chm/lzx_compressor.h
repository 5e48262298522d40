#pragma once
// LZX compression of a CHM's compressed section (MSCompressed): the concatenated content of every
// file stored in it becomes one LZX stream that CHM readers decode (libmspack and chmlib among them).

#include <cstdint>
#include <span>
#include <vector>

#include "common/result.h"

namespace velmo::chm {

struct LzxSettings {
    // The window is 2^windowBits bytes (15-21). 16 with a reset every 2 frames is what Microsoft's
    // compiler writes, and what every reader takes: chmlib counts frames per reset as
    // resetInterval / (window / 2) x the control data's windows-per-reset, right for a 64 KiB window
    // with 1 there (a writer choosing another window must put window / 64 KiB there), and it refuses
    // a 32 KiB window. Matches never reach back past a reset, so a larger window gains nothing
    // without a longer interval.
    int windowBits = 16;
    // The decoder forgets everything every this many 32 KiB frames; a reader starts decoding at the
    // reset before the file it wants. Longer intervals compress better and read slower.
    unsigned resetIntervalFrames = 2;
    // Reset intervals are compressed independently, this many at a time; 0: one per processor.
    unsigned threads = 0;
};

struct LzxStream {
    std::vector<std::uint8_t> bytes;  // the section's Content
    // The compressed offset of every 32 KiB frame of content, the entries of the section's reset table
    // (readers index it by frame; entries at multiples of the reset interval are the reset points).
    std::vector<std::uint64_t> frameOffsets;
    std::uint64_t uncompressedLength = 0;
};

// Compresses the section's content. The stream always holds whole frames, as readers decode them
// (the last one padded with zeros), and one frame more when the content ends on a frame boundary,
// because libmspack then decodes one frame past the end. Fails only for settings out of range.
Result<LzxStream> compressSections(std::span<const std::uint8_t> content, const LzxSettings& settings = {});

}  // namespace velmo::chm
