#pragma once
// The fixed texts of the library managers, shared by the windows and the command line.

#include <string_view>

namespace velmo::library_texts {

// Templates.
inline constexpr std::string_view kTemplateImportRefused =
    "此文件不是合法的模板文件或者没有选择文件！\r\n\r\n若要最新版本，请随时注意我的网站";
inline constexpr std::string_view kTemplateSavePrompt = "请输入文件名！如果不想覆盖，请不要和以前的文件重名！";
inline constexpr std::string_view kTemplateSaveTitle = "请输入文件名";
inline constexpr std::string_view kTemplateRenamePrompt = "请输入新模板名称！请不要重名,否则覆盖！";
inline constexpr std::string_view kTemplateRenameTitle = "请输入新模板名称";
inline constexpr std::string_view kTemplateDeleteQuestion = "你确认要删除如下类型吗?";

// Style sheets.
inline constexpr std::string_view kStyleSheetSavePrompt = "请输入文件名！如果不想覆盖，请不要和以前的文件重名！";
inline constexpr std::string_view kStyleSheetSaveTitle = "请输入文件名";
inline constexpr std::string_view kStyleSheetRenamePrompt = "请输入新名称！请不要重名,否则覆盖！";
inline constexpr std::string_view kStyleSheetRenameTitle = "请输入新名称";
inline constexpr std::string_view kStyleSheetDeleteQuestion = "你确认要删除如下 CSS 文件吗?";

// Effect snippets and their categories.
inline constexpr std::string_view kSnippetSavePrompt = "请输入特效名！如果不想覆盖，请不要和以前的文件重名！";
inline constexpr std::string_view kSnippetSaveTitle = "请输入特效名";
inline constexpr std::string_view kSnippetRenamePrompt = "请输入新特效名！";
inline constexpr std::string_view kSnippetRenameTitle = "请输入新特效名";
inline constexpr std::string_view kSnippetDeleteQuestion = "你确认要删除如下 网页特效 吗?";
inline constexpr std::string_view kCategoryAddPrompt = "请输入新类别名！";
inline constexpr std::string_view kCategoryAddTitle = "请输入新类别名";
inline constexpr std::string_view kCategoryDeleteQuestion = "你确认要删除如下类别吗?";

// Lead-in of a failure the system reports with its own description after it.
inline constexpr std::string_view kFailureLeadIn = "对不起,出错了.错误原因为:";

}  // namespace velmo::library_texts
