#pragma once
// Password encryption of whole files: Argon2id turns the password into a key, and an authenticated
// stream cipher seals the file chunk by chunk, so a wrong password, a damaged file or a cut-off file
// is recognised and nothing is written for it. Files stream through in bounded memory.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "toolbox/sealed_format.h"

namespace velmo {

// True when the file starts with the sealed format's magic (a missing file is not sealed).
bool isSealedFile(std::string_view path);

// One per batch: the key derivation is the slow step (by design), so a batch seals all its files
// with one salt and derives the key once; decrypting derives once per salt met.
class PasswordSealer {
public:
    explicit PasswordSealer(std::string_view password, SealParameters parameters = defaultSealParameters());
    ~PasswordSealer();
    PasswordSealer(const PasswordSealer&) = delete;
    PasswordSealer& operator=(const PasswordSealer&) = delete;

    // Each writes the destination atomically: whole and correct, or not at all.
    Status seal(std::string_view source, std::string_view destination);
    Status unseal(std::string_view source, std::string_view destination);
    // Reads a sealed file through to its final tag without writing anything.
    Status verify(std::string_view sealedPath);

private:
    struct DerivedKey {
        std::array<unsigned char, kSealedSaltSize> salt{};
        SealParameters parameters;
        std::array<unsigned char, 32> key{};
    };

    Result<const DerivedKey*> keyFor(const std::array<unsigned char, kSealedSaltSize>& salt,
                                     const SealParameters& parameters);
    template <class Sink>
    Status open(std::string_view source, Sink&& sink);

    std::string password_;
    SealParameters parameters_;
    std::array<unsigned char, kSealedSaltSize> batchSalt_{};
    std::vector<DerivedKey> keys_;
    Status ready_;
};

}  // namespace velmo
