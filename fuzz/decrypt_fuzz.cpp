// Any file handed to the decryptor: the sealed header, the key derivation it asks for and the
// chunk stream, with a fixed password. Must fail cleanly, never write a partial output.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "paths/file_ops.h"
#include "toolbox/password_sealer.h"
#include "toolbox/sealed_format.h"

namespace {

std::string scratchPath(const char* pattern) {
    std::string name = pattern;
    const int fd = ::mkstemp(name.data());
    ::close(fd);
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = scratchPath("/tmp/velmo-fuzz-sealed-XXXXXX");
    static const std::string output = scratchPath("/tmp/velmo-fuzz-plain-XXXXXX");
    static velmo::PasswordSealer sealer("fuzz");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    velmo::Result<velmo::SealedHeader> header = velmo::parseSealedHeader(bytes);
    // Legal but costly key derivations (up to 1 GiB) would only slow the search down.
    if (header && (header->parameters.memLimitKiB > 64 || header->parameters.opsLimit > 2)) return 0;

    if (!velmo::writeFileAtomic(input, bytes).ok()) return 0;
    if (!velmo::isSealedFile(input)) return 0;
    (void)velmo::removeFileIfExists(output);
    const velmo::Status opened = sealer.unseal(input, output);
    // A refused file must leave nothing behind.
    if (!opened.ok() && velmo::FileExists(output)) std::abort();
    (void)sealer.verify(input);
    return 0;
}
