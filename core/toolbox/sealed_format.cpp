#include "toolbox/sealed_format.h"

#include <sodium.h>

#include <algorithm>

#include "common/error.h"

namespace velmo {
namespace {

static_assert(kSealedSaltSize == crypto_pwhash_SALTBYTES);
static_assert(kSealedStreamHeaderSize == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(kSealedAuthenticatedSize + kSealedStreamHeaderSize == kSealedHeaderSize);

constexpr std::uint8_t kArgon2id = 1;
constexpr std::uint8_t kXChaCha20Poly1305Stream = 1;

// What a header may ask of the machine: at most twice what Velmo writes (2 passes over 64 MiB, 64 KiB
// chunks). A header is read before anything authenticates it, so larger limits are refused before a
// key is derived: otherwise any file could cost a gigabyte and many seconds just to be turned down.
constexpr std::uint32_t kMaxOpsLimit = 2 * crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::uint32_t kMaxMemLimitKiB = 2 * (crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024);
constexpr std::uint32_t kMaxChunkSize = 2 * (64U << 10);

void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t getU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

SealParameters defaultSealParameters() {
    return SealParameters{static_cast<std::uint32_t>(crypto_pwhash_OPSLIMIT_INTERACTIVE),
                          static_cast<std::uint32_t>(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024), 64U << 10};
}

bool startsWithSealedMagic(std::string_view bytes) {
    return bytes.substr(0, kSealedMagic.size()) == kSealedMagic;
}

std::string encodeSealedHeader(const SealedHeader& header) {
    std::string out(kSealedMagic);
    out.push_back(static_cast<char>(kSealedVersion));
    out.push_back(static_cast<char>(kArgon2id));
    out.push_back(static_cast<char>(kXChaCha20Poly1305Stream));
    out.push_back('\0');
    putU32(out, header.parameters.opsLimit);
    putU32(out, header.parameters.memLimitKiB);
    out.append(reinterpret_cast<const char*>(header.salt.data()), header.salt.size());
    putU32(out, header.parameters.chunkSize);
    out.append(reinterpret_cast<const char*>(header.streamHeader.data()), header.streamHeader.size());
    return out;
}

Result<SealedHeader> parseSealedHeader(std::string_view bytes) {
    if (!startsWithSealedMagic(bytes)) return makeError("不是加密文件");
    if (bytes.size() < kSealedMagic.size() + 1) return makeError("加密文件不完整(已被截断)");
    if (static_cast<std::uint8_t>(bytes[8]) > kSealedVersion)
        return makeError("此文件由更新版本的程序加密,请升级程序后再解密");
    if (bytes.size() < kSealedHeaderSize) return makeError("加密文件不完整(已被截断)");
    SealedHeader header;
    header.parameters.opsLimit = getU32(bytes, 12);
    header.parameters.memLimitKiB = getU32(bytes, 16);
    header.parameters.chunkSize = getU32(bytes, 36);
    const SealParameters& p = header.parameters;
    const bool known = static_cast<std::uint8_t>(bytes[8]) == kSealedVersion && bytes[9] == kArgon2id &&
                       bytes[10] == kXChaCha20Poly1305Stream && bytes[11] == 0;
    const bool possible = p.opsLimit >= crypto_pwhash_OPSLIMIT_MIN &&
                          p.memLimitKiB >= crypto_pwhash_MEMLIMIT_MIN / 1024 && p.chunkSize >= 1;
    if (!known || !possible) return makeError("加密文件已损坏(文件头不正确)");
    if (p.opsLimit > kMaxOpsLimit || p.memLimitKiB > kMaxMemLimitKiB || p.chunkSize > kMaxChunkSize)
        return makeError("加密文件要求的密钥计算量或分块大小超出了本程序写入的范围(文件头不正确),拒绝解密");
    std::copy_n(bytes.begin() + 20, kSealedSaltSize, header.salt.begin());
    std::copy_n(bytes.begin() + kSealedAuthenticatedSize, kSealedStreamHeaderSize, header.streamHeader.begin());
    return header;
}

}  // namespace velmo
