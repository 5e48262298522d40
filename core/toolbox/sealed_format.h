#pragma once
// The header of a password-encrypted ".qrz" file. It names everything needed to decrypt, so later
// versions can change the parameters and still open earlier files:
//
//   offset size  field
//        0    8  magic 89 'Q' 'R' 'Z' 0D 0A 1A 0A
//        8    1  format version (1)
//        9    1  key derivation: 1 = Argon2id 1.3
//       10    1  cipher: 1 = XChaCha20-Poly1305 stream (libsodium secretstream)
//       11    1  0
//       12    4  Argon2 passes, little-endian
//       16    4  Argon2 memory in KiB, little-endian
//       20   16  salt
//       36    4  plain bytes per chunk, little-endian
//       40   24  stream header
//       64       chunks: each the sealed form of chunkSize plain bytes (17 bytes longer), the last one
//                shorter (possibly empty) and tagged final. Bytes 0-39 are authenticated with the
//                first chunk.
//
// A file without the magic is taken as the legacy scrambled format.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

inline constexpr std::string_view kSealedMagic{"\x89QRZ\r\n\x1a\n", 8};
inline constexpr std::uint8_t kSealedVersion = 1;
inline constexpr std::size_t kSealedHeaderSize = 64;
inline constexpr std::size_t kSealedAuthenticatedSize = 40;
inline constexpr std::size_t kSealedSaltSize = 16;
inline constexpr std::size_t kSealedStreamHeaderSize = 24;

struct SealParameters {
    std::uint32_t opsLimit = 0;     // Argon2 passes
    std::uint32_t memLimitKiB = 0;  // Argon2 memory
    std::uint32_t chunkSize = 0;    // plain bytes per sealed chunk
};

// libsodium's interactive limits (2 passes, 64 MiB) and 64 KiB chunks.
SealParameters defaultSealParameters();

struct SealedHeader {
    SealParameters parameters;
    std::array<unsigned char, kSealedSaltSize> salt{};
    std::array<unsigned char, kSealedStreamHeaderSize> streamHeader{};
};

bool startsWithSealedMagic(std::string_view bytes);

std::string encodeSealedHeader(const SealedHeader& header);

// Refuses a header this version cannot read, and limits above twice what Velmo writes (they would make
// refusing a file cost memory and time before its password could even be checked), each with the
// reason to show.
Result<SealedHeader> parseSealedHeader(std::string_view bytes);

}  // namespace velmo
