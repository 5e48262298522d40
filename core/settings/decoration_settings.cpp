#include "settings/decoration_settings.h"

#include <cmath>
#include <cstdlib>

#include "paths/file_ops.h"
#include "settings/settings_files.h"
#include "settings/settings_save.h"
#include "settings/settings_text.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"
#include "text/utf8.h"
#include "webtext/page_charset.h"

namespace velmo {
namespace {

std::vector<std::string> readLines(const ProgramFolder& folder, const char* relative, std::size_t limit) {
    std::vector<std::string> lines;
    forEachLine(settingsLines(folder.path(relative)), [&](std::string_view line) {
        if (lines.size() < limit) lines.emplace_back(line);
    });
    return lines;
}

// Each non-blank row followed by CR LF; WriteTextFile adds the closing CR LF.
std::string nonBlankRows(const std::vector<std::string>& rows) {
    std::string text;
    std::size_t kept = 0;
    for (const std::string& row : rows) {
        if (isBlank(row) || kept == kMaxLinkKeywords) continue;
        text += row;
        text += kCrLf;
        ++kept;
    }
    return text;
}

}  // namespace

std::optional<std::string> readCustomTitle(const ProgramFolder& folder, const char* relativeFile) {
    const std::string path = folder.path(relativeFile);
    if (!FileExists(path)) return std::nullopt;
    return settingsLines(path);
}

std::string effectiveCharset(const std::string& storedCharset) {
    const std::string_view trimmed = trimSpaces(storedCharset);
    // A label no converter knows (a damaged file, a typing slip) would be declared in every page's head
    // while the page is written in another set: the default serves instead.
    if (utf8Length(trimmed) < 4 || !isPlainCharsetLabel(trimmed) || !charsetForLabel(trimmed)) return "gb2312";
    return std::string(trimmed);
}

void LoadDecorationSettings(const ProgramFolder& folder, ConversionSettings& s) {
    const std::vector<std::string> meta = readLines(folder, settings_files::kMeta, 3);
    s.Charset = meta.size() > 0 ? std::string(trimSpaces(meta[0])) : std::string();
    s.MetaKeywords = meta.size() > 1 ? std::string(trimSpaces(meta[1])) : std::string();
    s.MetaDescription = meta.size() > 2 ? std::string(trimSpaces(meta[2])) : std::string();
    s.LinkKeywords = readLines(folder, settings_files::kLinkKeywords, kMaxLinkKeywords);
    s.LinkTargets = readLines(folder, settings_files::kLinkTargets, kMaxLinkKeywords);
    s.ImageWindowTitle = readCustomTitle(folder, settings_files::kImageWindowTitle);
    s.ImageBodyTitle = readCustomTitle(folder, settings_files::kImageBodyTitle);
    s.FlashWindowTitle = readCustomTitle(folder, settings_files::kFlashWindowTitle);
    s.FlashBodyTitle = readCustomTitle(folder, settings_files::kFlashBodyTitle);
}

Status saveMetaSettings(const ProgramFolder& folder, std::string_view charset, std::string_view keywords,
                        std::string_view description) {
    std::string text(charset);
    text += kCrLf;
    text += keywords;
    text += kCrLf;
    text += description;
    const SettingsSave save(folder);
    return writeSettingsText(folder.path(settings_files::kMeta), text);
}

Status saveLinkKeywords(const ProgramFolder& folder, const std::vector<std::string>& keywordRows,
                        const std::vector<std::string>& targetRows) {
    const SettingsSave save(folder);
    Status keywords = writeSettingsText(folder.path(settings_files::kLinkKeywords), nonBlankRows(keywordRows));
    Status targets = writeSettingsText(folder.path(settings_files::kLinkTargets), nonBlankRows(targetRows));
    return keywords.ok() ? targets : keywords;
}

Status saveCustomTitle(const ProgramFolder& folder, const char* relativeFile, const std::optional<std::string>& title) {
    const std::string path = folder.path(relativeFile);
    if (!title) return removeFileIfExists(path);
    return writeSettingsText(path, trimSpaces(*title));
}

Status setOffice2000(const ProgramFolder& folder, bool office2000) {
    if (office2000) {
        ignoreFailure(removeFileIfExists(folder.path(settings_files::kOffice2003Flag)));
        return WriteTextFile(folder.path(settings_files::kOffice2000Flag), "?!!?");
    }
    ignoreFailure(removeFileIfExists(folder.path(settings_files::kOffice2000Flag)));
    return WriteTextFile(folder.path(settings_files::kOffice2003Flag), "!?" "?!");  // split so no compiler reads a trigraph
}

bool usesLaterOfficeHelpers(const ProgramFolder& folder) {
    return FileExists(folder.path(settings_files::kOffice2003Flag));
}

Status writeEbookTitle(const ProgramFolder& folder, std::string_view title) {
    return WriteTextFile(folder.path(settings_files::kEbookTitle), title);
}

std::string readEbookTitle(const ProgramFolder& folder) {
    const std::string path = folder.path(settings_files::kEbookTitle);
    if (!FileExists(path)) return {};
    const std::vector<std::string> first = readLines(folder, settings_files::kEbookTitle, 1);
    if (first.empty()) return {};
    const std::string& line = first.front();
    return line.substr(0, utf8Offset(line, kEbookTitleLength));
}

std::optional<long long> readLinksPerRow(const ProgramFolder& folder) {
    const std::vector<std::string> first = readLines(folder, settings_files::kLinksPerRow, 1);
    if (first.empty()) return std::nullopt;
    const std::string trimmed(trimSpaces(first.front()));
    if (trimmed.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    if (end == trimmed.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    const double rounded = std::floor(value);
    if (rounded < 1 || rounded > 1e9) return std::nullopt;
    return static_cast<long long>(rounded);
}

Status setEbookMarker(const ProgramFolder& folder) { return WriteTextFile(folder.path(settings_files::kEbookMarker), "1"); }

bool ebookMarkerExists(const ProgramFolder& folder) { return FileExists(folder.path(settings_files::kEbookMarker)); }

Status removeEbookMarker(const ProgramFolder& folder) {
    return removeFileIfExists(folder.path(settings_files::kEbookMarker));
}

}  // namespace velmo
