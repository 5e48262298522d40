#include "library/template_library.h"

#include "common/error.h"
#include "library/encoded_file.h"
#include "library/library_names.h"
#include "library/library_texts.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_files.h"

namespace velmo {
namespace {

std::string quoted(std::string_view name) {
    return "“" + std::string(name) + "”";
}

LibraryOutcome reportFailure(Frontend& frontend, const Error& error) {
    return reportLibraryFailure(frontend, error.message);
}

std::string_view withoutTrailingLineEnds(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// Whether writing these bytes as the folder's file would change what is there now. Trailing line
// ends do not count: every save of a loaded style sheet adds one.
bool changesFile(std::string_view path, std::string_view newBytes) {
    Result<std::string> old = readFileBytes(path);
    return old && withoutTrailingLineEnds(*old) != withoutTrailingLineEnds(newBytes);
}

// Whether copying the files of one folder into another would change a file already there.
bool copyChangesFiles(std::string_view from, std::string_view to) {
    for (const std::string& name : listFileNames(from)) {
        Result<std::string> bytes = readFileBytes(pathJoin(from, name));
        if (bytes && changesFile(pathJoin(to, name), *bytes)) return true;
    }
    return false;
}

}  // namespace

Result<TemplateLibrary> TemplateLibrary::open(const ProgramFolder& folder, TemplateKind kind) {
    Result<std::string> key = libraryKey(folder);
    if (!key) return key.error();
    return TemplateLibrary(folder, kind, std::move(*key));
}

TemplateLibrary::TemplateLibrary(const ProgramFolder& folder, TemplateKind kind, std::string key)
    : kind_(kind), folder_(templateFolder(folder, kind)), key_(std::move(key)) {}

std::string TemplateLibrary::pathOf(std::string_view name) const {
    return pathJoin(folder_, name);
}

bool TemplateLibrary::exists(std::string_view name) const {
    return checkItemName(name).ok() && FileExists(pathOf(name));
}

std::vector<std::string> TemplateLibrary::names() const {
    return listFileNames(folder_);
}

LoadedTemplate TemplateLibrary::load(std::string_view name) const {
    LoadedTemplate loaded;
    if (!checkItemName(name)) return loaded;
    if (const auto companion = companionFolderOf(folder_, name)) {
        const std::string styleSheet = pathJoin(*companion, kCompanionStyleSheetName);
        if (FileExists(styleSheet)) loaded.styleSheet = ReadAllLines(styleSheet);
    }
    Result<std::string> text = ReadEncodeFile(pathOf(name), key_);
    if (!text) return loaded;
    std::vector<std::string> parts = splitTemplateText(*text);
    loaded.wellFormed = parts.size() == 3;
    parts.resize(std::max<std::size_t>(parts.size(), 3));
    loaded.sections = {std::move(parts[0]), std::move(parts[1]), std::move(parts[2])};
    return loaded;
}

std::optional<TemplateSections> TemplateLibrary::importFile(std::string_view path, Frontend& frontend) const {
    Result<std::string> text = path.empty() ? Result<std::string>(makeError("")) : ReadEncodeFile(path, key_);
    if (text) {
        std::vector<std::string> parts = splitTemplateText(*text);
        if (parts.size() == 3) return TemplateSections{std::move(parts[0]), std::move(parts[1]), std::move(parts[2])};
    }
    frontend.showMessage(MessageIcon::Critical, library_texts::kTemplateImportRefused);
    return std::nullopt;
}

Status TemplateLibrary::checkNewName(std::string_view name) const {
    if (Status s = checkNewItemName(name); !s) return s;
    const std::optional<std::string> companion = companionFolderOf(folder_, name);
    if (!companion)
        return makeError(
            "模板名称去掉最后一个字符就是它的样式文件夹, 所以名称至少要有两个字符, 并且去掉最后一个字符后不能是 " +
            std::string(kPreviewInputFolderName) + " 或 " + std::string(kScratchFolderName) + ": " + quoted(name));
    if (FolderExists(pathOf(name)))
        return makeError("模板文件夹中已有同名的文件夹(另一个模板的样式文件夹): " + quoted(name));
    if (FileExists(*companion))
        return makeError("模板 " + quoted(name) + " 的样式文件夹 " + quoted(GetLastPart(*companion)) +
                         " 与一个模板文件同名, 请换一个名称");
    return {};
}

std::vector<std::string> TemplateLibrary::sharingCompanion(std::string_view name, std::string_view alsoExcept) const {
    std::vector<std::string> sharers;
    const std::optional<std::string> companion = companionFolderOf(folder_, name);
    if (!companion) return sharers;
    for (const std::string& other : names())
        if (other != name && other != alsoExcept && companionFolderOf(folder_, other) == companion)
            sharers.push_back(other);
    return sharers;
}

bool TemplateLibrary::confirmSharedChange(std::string_view name, const std::vector<std::string>& sharers,
                                          Frontend& frontend) const {
    std::string others;
    for (const std::string& sharer : sharers) others += (others.empty() ? "" : "、") + quoted(sharer);
    const std::string companion = GetLastPart(companionFolderOf(folder_, name).value_or(std::string()));
    return frontend.confirm("模板 " + quoted(name) + " 与模板 " + others + " 的名称只差最后一个字符, 共用样式文件夹 " +
                                quoted(companion) + "。\r\n继续会改变它们共用的样式表和图片, 你要继续吗?",
                            MessageIcon::Exclamation);
}

LibraryOutcome TemplateLibrary::save(std::string_view name, const TemplateSections& sections,
                                     std::string_view styleSheet, Frontend& frontend) const {
    if (isBlank(sections.top) || isBlank(sections.middle) || isBlank(sections.bottom)) return LibraryOutcome::Unchanged;
    const std::string_view trimmed = trimSpaces(name);
    if (trimmed.empty()) return LibraryOutcome::Unchanged;
    if (Status s = checkNewName(trimmed); !s) return refuseInput(frontend, s.error().message);

    const std::string companion = *companionFolderOf(folder_, trimmed);
    const std::string styleSheetPath = pathJoin(companion, kCompanionStyleSheetName);
    const std::vector<std::string> sharers = sharingCompanion(trimmed);
    if (!sharers.empty() && changesFile(styleSheetPath, utf8ToCp936(std::string(styleSheet) + "\r\n")) &&
        !confirmSharedChange(trimmed, sharers, frontend))
        return LibraryOutcome::Declined;

    // The write replaces an existing template in one step, so a failed save leaves the old one whole.
    if (Status s = createFolders(folder_); !s) return reportFailure(frontend, s.error());
    if (Status s = writeTemplateFile(pathOf(trimmed), sections, key_); !s) return reportFailure(frontend, s.error());
    if (Status s = createFolders(companion); !s) return reportFailure(frontend, s.error());
    if (Status s = WriteTextFile(styleSheetPath, styleSheet); !s) return reportFailure(frontend, s.error());
    return LibraryOutcome::Done;
}

LibraryOutcome TemplateLibrary::rename(std::string_view oldName, std::string_view newName,
                                       const TemplateSections& sections, Frontend& frontend) const {
    const std::string_view trimmed = trimSpaces(newName);
    // Writing the new file and then deleting the old one would, for the same name, lose the template.
    if (trimmed.empty() || trimmed == oldName) return LibraryOutcome::Unchanged;
    if (!exists(oldName)) return refuseInput(frontend, "找不到模板: " + quoted(oldName));
    if (Status s = checkNewName(trimmed); !s) return refuseInput(frontend, s.error().message);

    const std::optional<std::string> oldCompanion = companionFolderOf(folder_, oldName);
    const bool oldHasCompanion = oldCompanion && FolderExists(*oldCompanion);
    const std::string newCompanion = *companionFolderOf(folder_, trimmed);
    const bool sameCompanion = oldCompanion == newCompanion;
    const std::vector<std::string> sharers = sharingCompanion(trimmed, oldName);
    if (oldHasCompanion && !sameCompanion && !sharers.empty() && copyChangesFiles(*oldCompanion, newCompanion) &&
        !confirmSharedChange(trimmed, sharers, frontend))
        return LibraryOutcome::Declined;

    if (Status s = writeTemplateFile(pathOf(trimmed), sections, key_); !s) return reportFailure(frontend, s.error());
    if (Status s = createFolders(newCompanion); !s) return reportFailure(frontend, s.error());
    // The old template goes only once the new one holds everything it had.
    if (oldHasCompanion && !sameCompanion)
        if (Status s = copyFolderFiles(*oldCompanion, newCompanion); !s) return reportFailure(frontend, s.error());
    if (Status s = removeFileIfExists(pathOf(oldName)); !s) return reportFailure(frontend, s.error());
    if (oldHasCompanion && !sameCompanion && sharingCompanion(oldName).empty()) {
        ignoreFailure(removeFolderFiles(*oldCompanion));
        ignoreFailure(removeEmptyFolder(*oldCompanion));
    }
    return LibraryOutcome::Done;
}

LibraryOutcome TemplateLibrary::remove(std::string_view name, Frontend& frontend) const {
    if (!exists(name)) return refuseInput(frontend, "找不到模板: " + quoted(name));
    if (!frontend.confirm(std::string(library_texts::kTemplateDeleteQuestion) + "\r\n\r\n" + std::string(name),
                          MessageIcon::Exclamation))
        return LibraryOutcome::Declined;
    if (Status s = removeFileIfExists(pathOf(name)); !s) return reportFailure(frontend, s.error());
    // A companion folder shared with a template whose name differs only in the last character holds
    // that template's style sheet and pictures too; it goes with the last template that uses it.
    const std::optional<std::string> companion = companionFolderOf(folder_, name);
    if (companion && FolderExists(*companion) && sharingCompanion(name).empty()) {
        ignoreFailure(removeFolderFiles(*companion));
        ignoreFailure(removeEmptyFolder(*companion));
    }
    return LibraryOutcome::Done;
}

void clearTemplateScratchFolders(const ProgramFolder& folder) {
    for (const TemplateKind kind : {TemplateKind::Text, TemplateKind::Image})
        ignoreFailure(removeFolderFiles(pathJoin(templateFolder(folder, kind), kScratchFolderName)));
}

}  // namespace velmo
