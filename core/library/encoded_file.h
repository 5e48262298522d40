#pragma once
// Scrambled library files: reading one as text, and scrambling (or unscrambling) one file into another.

#include <string>
#include <string_view>

#include "common/result.h"
#include "frontend.h"

namespace velmo {

inline constexpr std::size_t kReadBlockSize = 10240;
inline constexpr std::size_t kEncodeBlockSize = 32768;

// The plain text of a scrambled file: decoded from code page 936, every line followed by CR LF.
// Fails for a missing or unreadable file and for a key outside 7-bit ASCII.
Result<std::string> ReadEncodeFile(std::string_view path, std::string_view key);

enum class EncodeOutcome {
    Done,      // the destination holds the transformed source
    Declined,  // a check failed or the user kept the existing destination; already reported
    Failed,    // an error was reported; the destination is as it was before
};

// The checks EncodeFile makes before it writes anything, with its messages: the source must be an
// existing file, an existing destination is replaced only when the user agrees, and the key must not
// be empty. True when the work may go on. Shared with the file encryptor's other format.
bool confirmEncodeTargets(std::string_view source, std::string_view key, std::string_view destination,
                          Frontend& frontend);

// Scrambles the source into the destination with the key, asking before it replaces an existing
// destination, and deletes the source afterwards unless keepSource is set. Every message goes through
// the front end. The destination appears whole or not at all; the source is never deleted when the
// destination is the source itself.
EncodeOutcome EncodeFile(std::string_view source, std::string_view key, std::string_view destination,
                         bool keepSource, Frontend& frontend);

// Scrambles bytes in memory with the key (what EncodeFile does to a file holding them).
Result<std::string> scrambleBytes(std::string_view bytes, std::string_view key);

}  // namespace velmo
