#include "chm/chm_system_file.h"

#include "chm/chm_integers.h"
#include "text/cp936.h"

namespace velmo::chm {
namespace {

void putRecord(std::string& out, SystemCode code, const std::string& data) {
    put16(out, static_cast<std::uint16_t>(code));
    put16(out, static_cast<std::uint32_t>(data.size()));
    out += data;
}

// Viewers read the string up to its NUL, but some trust the length, so both must agree.
void putString(std::string& out, SystemCode code, const std::string& utf8) {
    std::string data = utf8ToCp936(utf8);
    // A record's length has two bytes; a longer value (never a real file name or title) is cut.
    if (data.size() > 0xFFFE) data.resize(0xFFFE);
    data.push_back('\0');
    putRecord(out, code, data);
}

// Code page 936 stores Chinese in two bytes: viewers need to know to split strings correctly.
bool isDoubleByteLanguage(std::uint32_t languageId) {
    switch (languageId & 0x3FF) {
        case 0x04:  // Chinese
        case 0x11:  // Japanese
        case 0x12:  // Korean
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string systemFileBytes(const ChmSystemInfo& info) {
    std::string out;
    put32(out, kSystemFileVersion);
    if (!info.contentsFile.empty()) putString(out, SystemCode::ContentsFile, info.contentsFile);
    if (!info.indexFile.empty()) putString(out, SystemCode::IndexFile, info.indexFile);
    putString(out, SystemCode::DefaultTopic, info.defaultTopic);
    putString(out, SystemCode::Title, info.title);

    std::string flags;
    put32(flags, info.languageId);
    put32(flags, isDoubleByteLanguage(info.languageId) ? 1 : 0);
    put32(flags, info.fullTextSearch ? 1 : 0);
    put32(flags, 0);  // no keyword links in a binary index: the index file is read as it is
    put32(flags, 0);  // no associative links
    // The same moment as a Windows file time (100 ns steps since 1601).
    put64(flags, (static_cast<std::uint64_t>(info.timestamp) + 11644473600ULL) * 10000000ULL);
    put32(flags, 0);
    put32(flags, 0);
    putRecord(out, SystemCode::LanguageAndFlags, flags);

    if (!info.defaultWindow.empty()) putString(out, SystemCode::DefaultWindow, info.defaultWindow);
    putString(out, SystemCode::CompiledFile, info.compiledFile);
    putString(out, SystemCode::CompilerVersion, "Velmo CHM compiler 1.0");

    std::string time;
    put32(time, info.timestamp);
    putRecord(out, SystemCode::Timestamp, time);

    std::string infoTypes;
    put32(infoTypes, 0);
    putRecord(out, SystemCode::InformationTypeCount, infoTypes);

    if (!info.defaultFont.empty()) putString(out, SystemCode::DefaultFont, info.defaultFont);
    return out;
}

}  // namespace velmo::chm
