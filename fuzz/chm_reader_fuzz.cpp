// Compiled HTML Help files: the directory walk, the checks of the compressed section and libmspack's
// decoding behind them. Nothing may crash or hang, and an entry that reads at all reads whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/chm_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmo::Result<velmo::ChmReader> book =
        velmo::ChmReader::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (!book) return 0;
    int left = 64;
    for (const velmo::ChmEntry& entry : book->entries()) {
        if (left-- == 0) break;
        const velmo::Result<std::string> read = book->read(entry);
        if (read && read->size() != entry.length) std::abort();
    }
    return 0;
}
