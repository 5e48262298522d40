#include "settings_fields.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "settings/decoration_settings.h"
#include "settings/main_settings.h"
#include "text/strings.h"
#include "text/text_lines.h"
#include "text/utf8.h"

namespace velmo::cli {
namespace {

std::string escapeValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::string escapeList(const std::vector<std::string>& items) {
    std::vector<std::string> escaped;
    for (const std::string& item : items) escaped.push_back(replaceAll(escapeValue(item), ";", "\\;"));
    return joinStrings(escaped, ";");
}

std::string optionalText(const std::optional<std::string>& value) { return value ? escapeValue(*value) : std::string(); }

// Splits "a;b\;c" into items, honouring the escape.
std::vector<std::string> splitList(std::string_view value) {
    std::vector<std::string> items(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            items.back().push_back(';');
            ++i;
        } else if (value[i] == ';') {
            items.emplace_back();
        } else {
            items.back().push_back(value[i]);
        }
    }
    std::vector<std::string> kept;
    for (std::string& item : items)
        if (!isBlank(item)) kept.emplace_back(trimSpaces(item));
    return kept;
}

Error badValue(std::string_view name, std::string_view why) {
    return makeError(std::string(name) + " 的值不合法: " + std::string(why));
}

Status requireFlag(std::string_view name, std::string_view value) {
    if (value != "0" && value != "1") return badValue(name, "只能是 0 或 1");
    return {};
}

Status requireNoQuestionMark(std::string_view name, std::string_view value) {
    if (value.find('?') != std::string_view::npos) return badValue(name, "不能含有 \"?\"");
    return {};
}

// Text areas take CR LF between lines, whatever the shell handed over.
std::string withCrLf(std::string_view value) {
    std::string out;
    forEachLine(value, [&](std::string_view line) {
        if (!out.empty()) out += kCrLf;
        out.append(line);
    });
    return out;
}

using Setter = std::function<Status(const ProgramFolder&, ConversionSettings&, std::string_view)>;

struct KeptField {
    const char* name;
    Setter set;
};

// Fields saved with the main record and its companion files (SaveMainSettings).
Setter mainRecordText(std::string ConversionSettings::*field) {
    return [field](const ProgramFolder&, ConversionSettings& s, std::string_view value) -> Status {
        s.*field = std::string(value);
        return {};
    };
}

Setter mainRecordFlag(const char* name, int ConversionSettings::*field) {
    return [name, field](const ProgramFolder&, ConversionSettings& s, std::string_view value) -> Status {
        if (Status ok = requireFlag(name, value); !ok) return ok;
        s.*field = value == "1" ? 1 : 0;
        return {};
    };
}

Setter libraryItem(const char* name, const char* libraryFolder, std::string ConversionSettings::*field) {
    return [=](const ProgramFolder& folder, ConversionSettings& s, std::string_view value) -> Status {
        if (Status ok = requireNoQuestionMark(name, value); !ok) return ok;
        // The record is text; a name that is not would be stored as another that names nothing.
        if (!isValidUtf8(value)) return badValue(name, "不是有效的 UTF-8 文字");
        if (!FileExists(pathJoin(folder.path(libraryFolder), value)))
            return badValue(name, std::string(libraryFolder) + " 中没有 \"" + std::string(value) + "\"");
        s.*field = std::string(value);
        return {};
    };
}

Setter rowChoice(const char* name, std::string ConversionSettings::*field) {
    return [=](const ProgramFolder&, ConversionSettings& s, std::string_view value) -> Status {
        static const std::vector<std::string> choices = {"1", "2", "3", "4", "5", "6", "8", "10"};
        if (std::find(choices.begin(), choices.end(), value) == choices.end()) return badValue(name, "只能是 1, 2, 3, 4, 5, 6, 8, 10 之一");
        s.*field = std::string(value);
        return {};
    };
}

const std::vector<KeptField>& keptFields() {
    static const std::vector<KeptField> fields = {
        {"AuthorLine", mainRecordText(&ConversionSettings::AuthorLine)},
        {"SavePath",
         [](const ProgramFolder&, ConversionSettings& s, std::string_view value) -> Status {
             if (isBlank(value)) return badValue("SavePath", "不能为空");
             if (Status ok = requireNoQuestionMark("SavePath", value); !ok) return ok;
             s.SavePath = withTrailingSeparator(value);
             return {};
         }},
        {"ImageWidth",
         [](const ProgramFolder&, ConversionSettings& s, std::string_view value) -> Status {
             if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
                 return badValue("ImageWidth", "只能是不带符号的整数 (0 表示保持图片原始大小)");
             s.ImageWidth = std::string(value);
             return {};
         }},
        {"CssFile",
         [](const ProgramFolder&, ConversionSettings& s, std::string_view value) -> Status {
             if (Status ok = requireNoQuestionMark("CssFile", value); !ok) return ok;
             if (!FileExists(value)) return badValue("CssFile", "文件不存在: " + std::string(value));
             s.CssFile = std::string(value);
             return {};
         }},
        {"UseEffects", mainRecordFlag("UseEffects", &ConversionSettings::UseEffects)},
        {"TextTemplate", libraryItem("TextTemplate", "template/Text", &ConversionSettings::TextTemplate)},
        {"ImageTemplate", libraryItem("ImageTemplate", "template/Image", &ConversionSettings::ImageTemplate)},
        {"ImagesPerRow", rowChoice("ImagesPerRow", &ConversionSettings::ImagesPerRow)},
        {"RowsPerPage", rowChoice("RowsPerPage", &ConversionSettings::RowsPerPage)},
        {"UseCss", mainRecordFlag("UseCss", &ConversionSettings::UseCss)},
        {"TopCode", mainRecordText(&ConversionSettings::TopCode)},
        {"BottomCode", mainRecordText(&ConversionSettings::BottomCode)},
        {"ImageCaptions",
         [](const ProgramFolder&, ConversionSettings& s, std::string_view value) -> Status {
             s.ImageCaptions = withCrLf(value);
             return {};
         }},
        {"EffectCategory",
         [](const ProgramFolder& folder, ConversionSettings& s, std::string_view value) -> Status {
             if (value.empty()) {
                 s.EffectCategory.clear();
                 s.EffectFile.clear();
                 return {};
             }
             if (Status ok = requireNoQuestionMark("EffectCategory", value); !ok) return ok;
             const std::string categoryFolder = pathJoin(folder.path("code"), value);
             if (!FolderExists(categoryFolder)) return badValue("EffectCategory", "code 中没有这个类别");
             // Choosing a category shows its first snippet, as the window does.
             const std::vector<std::string> snippets = listFileNames(categoryFolder);
             s.EffectCategory = std::string(value);
             s.EffectFile = snippets.empty() ? std::string() : snippets.front();
             return {};
         }},
        {"EffectFile",
         [](const ProgramFolder& folder, ConversionSettings& s, std::string_view value) -> Status {
             if (Status ok = requireNoQuestionMark("EffectFile", value); !ok) return ok;
             if (!value.empty() && !FileExists(pathJoin(pathJoin(folder.path("code"), s.EffectCategory), value)))
                 return badValue("EffectFile", "类别 \"" + s.EffectCategory + "\" 中没有这个特效文件");
             s.EffectFile = std::string(value);
             return {};
         }},
    };
    return fields;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> describeSettings(const ConversionSettings& s) {
    return {
        {"ConverType", std::to_string(s.ConverType)},
        {"SuffixList", escapeList(s.SuffixList)},
        {"SourceFolder", escapeValue(s.SourceFolder)},
        {"SelectedFiles", escapeList(s.SelectedFiles)},
        {"UseCss", std::to_string(s.UseCss)},
        {"CssFile", escapeValue(s.CssFile)},
        {"UseEffects", std::to_string(s.UseEffects)},
        {"EffectCategory", escapeValue(s.EffectCategory)},
        {"EffectFile", escapeValue(s.EffectFile)},
        {"EffectPlace", escapeValue(s.EffectPlace)},
        {"TextTemplate", escapeValue(s.TextTemplate)},
        {"ImageTemplate", escapeValue(s.ImageTemplate)},
        {"ImagesPerRow", escapeValue(s.ImagesPerRow)},
        {"RowsPerPage", escapeValue(s.RowsPerPage)},
        {"ImageWidth", escapeValue(s.ImageWidth)},
        {"AuthorLine", escapeValue(s.AuthorLine)},
        {"SavePath", escapeValue(s.SavePath)},
        {"EbookTitle", escapeValue(s.EbookTitle)},
        {"EbookStyle", escapeValue(s.EbookStyle)},
        {"Office2000", s.Office2000 ? "1" : "0"},
        {"RecognizeLinks", s.RecognizeLinks ? "1" : "0"},
        {"ImageCaptions", escapeValue(s.ImageCaptions)},
        {"TopCode", escapeValue(s.TopCode)},
        {"BottomCode", escapeValue(s.BottomCode)},
        {"PageToTextMethod", std::to_string(s.PageToTextMethod)},
        {"Charset", escapeValue(s.Charset)},
        {"MetaKeywords", escapeValue(s.MetaKeywords)},
        {"MetaDescription", escapeValue(s.MetaDescription)},
        {"LinkKeywords", escapeList(s.LinkKeywords)},
        {"LinkTargets", escapeList(s.LinkTargets)},
        {"ImageWindowTitle", optionalText(s.ImageWindowTitle)},
        {"ImageBodyTitle", optionalText(s.ImageBodyTitle)},
        {"FlashWindowTitle", optionalText(s.FlashWindowTitle)},
        {"FlashBodyTitle", optionalText(s.FlashBodyTitle)},
    };
}

Status setSettingsField(const ProgramFolder& folder, ConversionSettings& s, std::string_view name,
                        std::string_view value) {
    for (const KeptField& field : keptFields()) {
        if (name != field.name) continue;
        ConversionSettings changed = s;
        if (Status ok = field.set(folder, changed, value); !ok) return ok;
        if (Status saved = SaveMainSettings(changed, folder); !saved) return saved;
        s = std::move(changed);
        return {};
    }
    if (name == "SuffixList") {
        // The list of the text type, the one the window shows at start; saved at once, as the window
        // saves every change of a suffix list.
        std::vector<std::string> list = splitList(value);
        if (Status saved = SaveSuffixList(folder, kTypeText, list); !saved) return saved;
        s.SuffixList = std::move(list);
        return {};
    }
    if (name == "Office2000") {
        if (Status ok = requireFlag(name, value); !ok) return ok;
        if (Status saved = setOffice2000(folder, value == "1"); !saved) return saved;
        s.Office2000 = value == "1";
        return {};
    }
    for (const auto& [known, unused] : describeSettings(s)) {
        if (name == known)
            return makeError(std::string(name) + " 不在两次启动之间保存 (或由页面修饰对话框设置), 不能用 settings set 修改");
    }
    return makeError("没有名为 " + std::string(name) + " 的设置");
}

}  // namespace velmo::cli
