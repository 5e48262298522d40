#pragma once
// The one-character-for-one-character mapping between simplified and traditional Chinese, taken from
// OpenCC's character dictionaries (no phrase dictionaries: a character never becomes two, and the
// text keeps its length).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/result.h"

namespace velmo {

enum class ScriptDirection { ToTraditional, ToSimplified };

struct ScriptMap {
    // Code page 936 two-byte code (lead << 8 | trail) to the two-byte code it becomes, 0 for none.
    // Holds only mappings whose result code page 936 can store in two bytes, so a mapped character
    // it cannot hold stays as it was and every character keeps its byte length.
    std::vector<std::uint16_t> cp936 = std::vector<std::uint16_t>(0x10000, 0);
    // Any character to the one it becomes, for text that can hold every character: the basic plane
    // by table (0 for none), the supplementary planes by lookup.
    std::vector<char32_t> basicPlane = std::vector<char32_t>(0x10000, 0);
    std::unordered_map<char32_t, char32_t> supplementary;

    char32_t lookup(char32_t cp) const;  // the character cp becomes, or cp
};

// The mapping of the direction, built on first use (a few tens of milliseconds) and then shared.
// Fails when OpenCC's dictionaries cannot be loaded.
Result<const ScriptMap*> scriptMap(ScriptDirection direction);

// Maps code page 936 bytes in place. Single bytes, four-byte codes and invalid bytes stay as they are.
void mapCp936Bytes(std::string& bytes, const ScriptMap& map);

// Maps valid UTF-8 text.
std::string mapUtf8Text(std::string_view text, const ScriptMap& map);

}  // namespace velmo
