#pragma once
// The e-book's style set (welcome page and numbered resources) and the default notice pages: staged
// into the working style folder, copied into a project, and cleared out of it again.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "settings/program_folder.h"

namespace velmo {

// Empties res/tarnexres and copies the style's welcome page and numbered resources into it. Every step
// is tried; the first failure is returned (a file the style does not have is none).
Status SetEbookStyle(const ProgramFolder& folder, std::string_view style);

// Copies the welcome page, the default notice pages and every numbered resource into the project folder.
// Every file is tried; the first failure is returned (a resource the style does not have is none).
Status CopyStyleFiles(const ProgramFolder& folder, std::string_view projectFolder);

// Deletes what MakeChm and CopyStyleFiles put into the project folder, except pages and the e-book.
void ClearProjectFiles(std::string_view projectFolder);

// The e-book styles: the subfolders of res/ebook.
std::vector<std::string> ebookStyles(const ProgramFolder& folder);

// Writes the two notice pages ("tarnex_about.htm", "tarnex_register.htm") into the folder.
Status WriteNoticePages(std::string_view folder, std::string_view author, std::string_view date);

// Today in the short date form the notice page shows.
std::string shortDateToday();

// Moves the two notice pages from one folder into another (staging them out of a folder a run empties).
// A page that is not there is passed over; the first failure to move one is returned.
Status moveNoticePages(std::string_view from, std::string_view to);

inline constexpr const char* kAboutPageName = "tarnex_about.htm";
inline constexpr const char* kRegisterPageName = "tarnex_register.htm";

}  // namespace velmo
