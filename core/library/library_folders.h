#pragma once
// Where the libraries live in the program folder, and the folder operations they share.

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "paths/folder_tree.h"
#include "settings/program_folder.h"

namespace velmo {

enum class TemplateKind { Text, Image };

// "Text" or "Image": the kind's folder below template/ and its name in the kind list.
std::string_view templateKindName(TemplateKind kind);

std::string templateFolder(const ProgramFolder& folder, TemplateKind kind);
std::string styleSheetFolder(const ProgramFolder& folder);
std::string effectRoot(const ProgramFolder& folder);

// Subfolders the program itself keeps inside a library folder.
inline constexpr std::string_view kScratchFolderName = "test";          // preview pages, emptied or rewritten
inline constexpr std::string_view kPreviewInputFolderName = "preview";  // sample input of template previews
inline constexpr std::string_view kPreviewPageName = "0quibvelmo.htm";
inline constexpr std::string_view kCompanionStyleSheetName = "style.css";

// A template's companion folder: the template's path less its last character. nullopt when that path
// would be the kind folder itself (a one-character name) or one of the program's own subfolders,
// whose files belong to no template.
std::optional<std::string> companionFolderOf(std::string_view kindFolder, std::string_view templateName);

// Copies the ordinary files of a folder (not its subfolders, not hidden files) into another folder
// under their own names, replacing files of those names. Stops at the first failure.
Status copyFolderFiles(std::string_view from, std::string_view to);


// Removes an empty folder; a folder that still holds anything stays.
Status removeEmptyFolder(std::string_view folder);

}  // namespace velmo
