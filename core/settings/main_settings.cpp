#include "settings/main_settings.h"

#include <unistd.h>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "settings/decoration_settings.h"
#include "settings/protected_file.h"
#include "settings/settings_files.h"
#include "settings/settings_save.h"
#include "settings/settings_text.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {
namespace {

constexpr std::string_view kFieldSeparator = "?";
constexpr std::string_view kFullWidthQuestionMark = "？";

int flagField(const std::string& text, int fallback) {
    long long value = 0;
    if (!parseLeadingInteger(text, value)) return fallback;
    return value != 0 ? 1 : 0;
}

std::string safeField(std::string_view text) { return replaceAll(text, kFieldSeparator, kFullWidthQuestionMark); }

// Defaults stand in for a settings file that cannot be read; the user learns so, and that the file is
// kept (checkReplaceable), instead of finding it silently replaced by the next save.
void warnOfUnreadableFiles(const ProgramFolder& folder, Frontend& frontend) {
    const std::string relatives[] = {
        settings_files::suffixList(kTypeText), settings_files::kWidthChoices,
        settings_files::kMainRecord,           settings_files::kTopCode,
        settings_files::kBottomCode,           settings_files::kImageCaptions,
        settings_files::kEffectChoice,         settings_files::kMeta,
        settings_files::kLinkKeywords,         settings_files::kLinkTargets,
        settings_files::kImageWindowTitle,     settings_files::kImageBodyTitle,
        settings_files::kFlashWindowTitle,     settings_files::kFlashBodyTitle,
    };
    for (const std::string& relative : relatives)
        if (std::optional<Error> unreadable = unreadableSettingsFile(folder.path(relative)))
            frontend.showMessage(MessageIcon::Exclamation,
                                 "设置文件无法读取, 已改用默认设置; 保存设置时不会覆盖它: " + unreadable->message);
}

std::string currentFolder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

}  // namespace

Result<std::vector<std::string>> LoadSuffixList(const ProgramFolder& folder, int converType) {
    Result<std::string> text = readSettingsText(folder.path(settings_files::suffixList(converType)));
    if (!text) return text.error();
    std::vector<std::string> list;
    forEachLine(*text, [&](std::string_view line) {
        if (!line.empty()) list.emplace_back(line);
    });
    return list;
}

Status SaveSuffixList(const ProgramFolder& folder, int converType, const std::vector<std::string>& suffixes) {
    std::string text;
    for (const std::string& item : suffixes) {
        text.append(item);
        text.append(kCrLf);
    }
    const SettingsSave save(folder);
    return writeProtectedFile(folder.path(settings_files::suffixList(converType)), utf8ToCp936(text));
}

std::vector<std::string> loadWidthChoices(const ProgramFolder& folder) {
    const std::string path = folder.path(settings_files::kWidthChoices);
    std::vector<std::string> choices;
    forEachLine(settingsLines(path), [&](std::string_view line) {
        if (!isBlank(line)) choices.emplace_back(trimSpaces(line));
    });
    if (FileExists(path)) ignoreFailure(setWriteProtected(path, true));
    return choices;
}

std::vector<std::string> parseMainRecord(std::string_view text, const std::vector<std::string>& defaults) {
    std::vector<std::string> fields;
    const std::string joined = rejoinLines(text, "");
    if (!joined.empty()) fields = splitAll(joined, kFieldSeparator);
    const std::size_t given = fields.size();
    fields.resize(kMainRecordFieldCount);
    for (std::size_t i = given; i < fields.size() && i < defaults.size(); ++i) fields[i] = defaults[i];
    return fields;
}

std::string formatMainRecord(const ConversionSettings& s) {
    const std::vector<std::string> fields = {
        safeField(s.AuthorLine),    safeField(s.SavePath),      safeField(s.ImageWidth),   safeField(s.CssFile),
        std::to_string(s.UseEffects), safeField(s.TextTemplate), safeField(s.ImageTemplate),
        safeField(s.ImagesPerRow),  safeField(s.RowsPerPage),   std::to_string(s.UseCss)};
    return joinStrings(fields, kFieldSeparator);
}

std::vector<std::string> shippedMainRecord(const ProgramFolder& folder) {
    const std::string shipped = folder.shippedPath(settings_files::kMainRecord);
    const std::string text = shipped.empty() ? std::string() : expandShippedText(settingsLines(shipped), folder);
    return parseMainRecord(text, {});
}

ConversionSettings LoadMainSettings(const ProgramFolder& folder, Frontend& frontend) {
    ConversionSettings s;
    s.SourceFolder = currentFolder();
    s.SuffixList = LoadSuffixList(folder, kTypeText).valueOr({});
    loadWidthChoices(folder);

    const std::vector<std::string> defaults = shippedMainRecord(folder);
    const std::vector<std::string> f =
        parseMainRecord(settingsLines(folder.path(settings_files::kMainRecord)), defaults);
    s.AuthorLine = f[0];
    s.SavePath = f[1];
    s.ImageWidth = f[2];
    s.CssFile = f[3];
    s.UseEffects = flagField(f[4], flagField(defaults[4], 0));
    s.TextTemplate = f[5];
    s.ImageTemplate = f[6];
    s.ImagesPerRow = f[7];
    s.RowsPerPage = f[8];
    s.UseCss = flagField(f[9], flagField(defaults[9], 1));

    s.TopCode = settingsJoined(folder.path(settings_files::kTopCode));
    s.BottomCode = settingsJoined(folder.path(settings_files::kBottomCode));
    s.ImageCaptions = settingsLines(folder.path(settings_files::kImageCaptions));
    const std::vector<std::string> effect =
        splitAll(settingsJoined(folder.path(settings_files::kEffectChoice)), kFieldSeparator);
    s.EffectCategory = effect[0];
    s.EffectFile = effect.size() > 1 ? effect[1] : std::string();

    const std::vector<std::string> styles = listFolderNames(folder.path("res/ebook"));
    if (!styles.empty()) s.EbookStyle = styles.front();

    LoadDecorationSettings(folder, s);
    warnOfUnreadableFiles(folder, frontend);
    return s;
}

Status SaveMainSettings(const ConversionSettings& s, const ProgramFolder& folder) {
    const std::pair<const char*, std::string> files[] = {
        {settings_files::kMainRecord, formatMainRecord(s)},
        {settings_files::kTopCode, s.TopCode},
        {settings_files::kBottomCode, s.BottomCode},
        {settings_files::kImageCaptions, s.ImageCaptions},
        {settings_files::kEffectChoice, s.EffectCategory + std::string(kFieldSeparator) + s.EffectFile},
    };
    const SettingsSave save(folder);
    Status first;
    for (const auto& [relative, text] : files) {
        Status written = writeProtectedTextFile(folder.path(relative), text);
        if (!written && first.ok()) first = written;
    }
    return first;
}

}  // namespace velmo
