#include "library/template_text.h"

#include "common/error.h"
#include "library/encoded_file.h"
#include "paths/file_ops.h"
#include "settings/settings_files.h"
#include "settings/settings_text.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {

std::vector<std::string> splitTemplateText(std::string_view text) {
    return splitAll(text, kSectionMarker);
}

std::string joinTemplateText(const TemplateSections& s) {
    std::string text = s.top;
    text += kSectionMarker;
    text += s.middle;
    text += kSectionMarker;
    text += s.bottom;
    return text;
}

std::string storedTextFromSource(std::string_view text) {
    std::string stored = rejoinLines(text, kCrLf);
    if (stored.size() >= kCrLf.size()) stored.resize(stored.size() - kCrLf.size());
    return stored;
}

Result<TemplateSections> templateFromSource(std::string_view text) {
    std::vector<std::string> parts = splitTemplateText(storedTextFromSource(text));
    if (parts.size() != 3)
        return makeError("模板应由两个 " + std::string(kSectionMarker) + " 标记分成三个部分, 这里分成了 " +
                         std::to_string(parts.size()) + " 个部分");
    return TemplateSections{std::move(parts[0]), std::move(parts[1]), std::move(parts[2])};
}

Result<TemplateSections> readTemplateFile(std::string_view path, std::string_view key) {
    Result<std::string> text = ReadEncodeFile(path, key);
    if (!text) return text.error();
    std::vector<std::string> parts = splitTemplateText(*text);
    if (parts.size() < 3) return makeError("模板文件不合法(没有找到三个部分): " + std::string(path));
    return TemplateSections{std::move(parts[0]), std::move(parts[1]), std::move(parts[2])};
}

Status writeTemplateFile(std::string_view path, const TemplateSections& sections, std::string_view key) {
    std::string plain = utf8ToCp936(joinTemplateText(sections));
    plain += kCrLf;
    Result<std::string> scrambled = scrambleBytes(plain, key);
    if (!scrambled) return scrambled.error();
    return writeFileAtomic(path, *scrambled);
}

Result<std::string> libraryKey(const ProgramFolder& folder) {
    const std::string path = folder.path(settings_files::kLibraryKey);
    Result<std::string> text = readSettingsText(path);
    if (!text) return text.error();
    const std::vector<std::string_view> lines = splitLines(*text);
    if (lines.empty() || lines.front().empty()) return makeError("模板库密钥为空: " + path);
    return std::string(lines.front());
}

}  // namespace velmo
