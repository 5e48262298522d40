#pragma once
// The book's "#SYSTEM" file: what a viewer reads first to learn the book's contents file, index file,
// first page, title, language and window. A version number, then records of a two-byte code, a
// two-byte length and the data; strings are in the book's code page 936 and end with a NUL.

#include <cstdint>
#include <string>

namespace velmo::chm {

struct ChmSystemInfo {
    std::string contentsFile;   // UTF-8, as the project names it: "tarnex.hhc"; empty for none
    std::string indexFile;      // "tarnex.hhk"; empty for none
    std::string defaultTopic;   // the first page shown: "tarnex.htm"
    std::string title;
    std::string defaultWindow;  // the window type's name in #WINDOWS; empty for none
    std::string compiledFile;   // the book's name without folder or ".chm": "VelmoResult"
    std::string defaultFont;    // "宋体,9,134"; empty to let the viewer choose
    std::uint32_t languageId = 0x0804;
    bool fullTextSearch = false;
    // Seconds since 1970; recorded so that a book built twice from the same project is the same.
    std::uint32_t timestamp = 0;
};

// Record codes a viewer looks for.
enum class SystemCode : std::uint16_t {
    ContentsFile = 0,
    IndexFile = 1,
    DefaultTopic = 2,
    Title = 3,
    LanguageAndFlags = 4,
    DefaultWindow = 5,
    CompiledFile = 6,
    CompilerVersion = 9,
    Timestamp = 10,
    InformationTypeCount = 12,
    DefaultFont = 16,
};

inline constexpr std::uint32_t kSystemFileVersion = 3;

std::string systemFileBytes(const ChmSystemInfo& info);

}  // namespace velmo::chm
