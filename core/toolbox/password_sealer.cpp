#include "toolbox/password_sealer.h"

#include <sodium.h>

#include <cstring>
#include <optional>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/file_reader.h"

namespace velmo {
namespace {

using StreamState = crypto_secretstream_xchacha20poly1305_state;
constexpr std::size_t kTagBytes = crypto_secretstream_xchacha20poly1305_ABYTES;
constexpr std::size_t kKeyCacheSize = 8;

Error damaged(std::string_view path) {
    return makeError("加密文件已损坏: " + std::string(path));
}

// Wipes the keystream state however the work ends.
struct WipedState {
    StreamState state{};
    ~WipedState() { sodium_memzero(&state, sizeof state); }
};

}  // namespace

bool isSealedFile(std::string_view path) {
    FileReader in(path);
    char magic[kSealedMagic.size()];
    Result<std::size_t> got = in.read(magic, sizeof magic);
    return got && startsWithSealedMagic(std::string_view(magic, *got));
}

PasswordSealer::PasswordSealer(std::string_view password, SealParameters parameters)
    : password_(password), parameters_(parameters) {
    if (sodium_init() < 0) {
        ready_ = makeError("无法初始化加密库");
        return;
    }
    randombytes_buf(batchSalt_.data(), batchSalt_.size());
    keys_.reserve(kKeyCacheSize);  // never reallocated, so no copy of a key is left behind unwiped
}

PasswordSealer::~PasswordSealer() {
    sodium_memzero(password_.data(), password_.size());
    for (DerivedKey& k : keys_) sodium_memzero(k.key.data(), k.key.size());
}

Result<const PasswordSealer::DerivedKey*> PasswordSealer::keyFor(const std::array<unsigned char, kSealedSaltSize>& salt,
                                                                 const SealParameters& parameters) {
    for (const DerivedKey& k : keys_) {
        if (k.salt == salt && k.parameters.opsLimit == parameters.opsLimit &&
            k.parameters.memLimitKiB == parameters.memLimitKiB)
            return &k;
    }
    if (keys_.size() == kKeyCacheSize) {
        for (DerivedKey& k : keys_) sodium_memzero(k.key.data(), k.key.size());
        keys_.clear();
    }
    DerivedKey derived;
    derived.salt = salt;
    derived.parameters = parameters;
    if (crypto_pwhash(derived.key.data(), derived.key.size(), password_.data(), password_.size(), salt.data(),
                      parameters.opsLimit, static_cast<std::size_t>(parameters.memLimitKiB) * 1024,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return makeError("内存不足,无法由密码生成密钥");
    keys_.push_back(derived);
    sodium_memzero(derived.key.data(), derived.key.size());
    return &keys_.back();
}

Status PasswordSealer::seal(std::string_view source, std::string_view destination) {
    if (!ready_) return ready_;
    FileReader in(source);
    if (!in.status()) return in.status();
    Result<const DerivedKey*> key = keyFor(batchSalt_, parameters_);
    if (!key) return key.error();

    SealedHeader header;
    header.parameters = parameters_;
    header.salt = batchSalt_;
    WipedState stream;
    crypto_secretstream_xchacha20poly1305_init_push(&stream.state, header.streamHeader.data(), (*key)->key.data());
    const std::string headerBytes = encodeSealedHeader(header);

    AtomicFileWriter out(destination);
    if (Status s = out.write(headerBytes); !s) return s;
    std::vector<unsigned char> plain(parameters_.chunkSize);
    std::vector<unsigned char> sealed(parameters_.chunkSize + kTagBytes);
    bool first = true;
    for (bool last = false; !last;) {
        Result<std::size_t> got = in.read(reinterpret_cast<char*>(plain.data()), plain.size());
        if (!got) return got.error();
        last = *got < plain.size();
        unsigned long long sealedLength = 0;
        const auto* bound = reinterpret_cast<const unsigned char*>(headerBytes.data());
        crypto_secretstream_xchacha20poly1305_push(
            &stream.state, sealed.data(), &sealedLength, plain.data(), *got, first ? bound : nullptr,
            first ? kSealedAuthenticatedSize : 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        first = false;
        if (Status s = out.write(std::string_view(reinterpret_cast<const char*>(sealed.data()), sealedLength)); !s)
            return s;
    }
    sodium_memzero(plain.data(), plain.size());
    return out.commit();
}

template <class Sink>
Status PasswordSealer::open(std::string_view source, Sink&& sink) {
    if (!ready_) return ready_;
    FileReader in(source);
    if (!in.status()) return in.status();
    std::string headerBytes(kSealedHeaderSize, '\0');
    Result<std::size_t> got = in.read(headerBytes.data(), headerBytes.size());
    if (!got) return got.error();
    headerBytes.resize(*got);
    Result<SealedHeader> header = parseSealedHeader(headerBytes);
    if (!header) return makeError(header.error().message + ": " + std::string(source));
    Result<const DerivedKey*> key = keyFor(header->salt, header->parameters);
    if (!key) return key.error();

    WipedState stream;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&stream.state, header->streamHeader.data(),
                                                        (*key)->key.data()) != 0)
        return damaged(source);
    std::vector<unsigned char> sealed(header->parameters.chunkSize + kTagBytes);
    std::vector<unsigned char> plain(header->parameters.chunkSize);
    bool first = true;
    for (;;) {
        got = in.read(reinterpret_cast<char*>(sealed.data()), sealed.size());
        if (!got) return got.error();
        // A file cut off right after a chunk ends without the final tag; the cipher cannot tell.
        if (*got == 0) return makeError("加密文件不完整(已被截断): " + std::string(source));
        unsigned long long plainLength = 0;
        unsigned char tag = 0;
        const auto* bound = reinterpret_cast<const unsigned char*>(headerBytes.data());
        if (crypto_secretstream_xchacha20poly1305_pull(&stream.state, plain.data(), &plainLength, &tag, sealed.data(),
                                                       *got, first ? bound : nullptr,
                                                       first ? kSealedAuthenticatedSize : 0) != 0)
            return first ? makeError("密码错误,或者文件已损坏: " + std::string(source)) : damaged(source);
        first = false;
        if (Status s = sink(std::string_view(reinterpret_cast<const char*>(plain.data()), plainLength)); !s) return s;
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
            char extra = 0;
            got = in.read(&extra, 1);
            if (!got) return got.error();
            if (*got != 0) return damaged(source);
            break;
        }
        if (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE || *got < sealed.size()) return damaged(source);
    }
    sodium_memzero(plain.data(), plain.size());
    return {};
}

Status PasswordSealer::unseal(std::string_view source, std::string_view destination) {
    // The output's temporary file is made only once the first chunk has been authenticated, and the
    // destination appears only after the final tag.
    std::optional<AtomicFileWriter> out;
    Status opened = open(source, [&](std::string_view plain) -> Status {
        if (!out) {
            out.emplace(destination);
            if (!out->status()) return out->status();
        }
        return out->write(plain);
    });
    if (!opened) return opened;
    if (!out) out.emplace(destination);
    return out->commit();
}

Status PasswordSealer::verify(std::string_view sealedPath) {
    return open(sealedPath, [](std::string_view) { return Status{}; });
}

}  // namespace velmo
