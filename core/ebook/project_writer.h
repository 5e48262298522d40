#pragma once
// The HTML Help project files: contents "tarnex.hhc", index "tarnex.hhk", project "tarnex.hhp", and the
// e-book's index page. Code page 936 with CR LF; each file ends with one CR LF after its last text.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace velmo {

// Who writes the project: each writer keeps the formats and differs in a few texts.
enum class ProjectWriter {
    MakeChm,          // the main program's MakeChm (web pages)
    MainWindowBuild,  // the main window's e-book of text, pictures and movies
    EbookMaker,       // the e-book maker window
    HelperLater,      // the helper programs for later Office versions
    Helper2000,       // the helper programs for Office 2000
};

struct SitemapEntry {
    std::string title;  // {title}
    std::string local;  // the page's name in the book: "{base}.{ext}" or "{name}.htm"
};

std::string contentsFileText(const std::vector<SitemapEntry>& entries, ProjectWriter writer);
std::string indexFileText(const std::vector<SitemapEntry>& entries, ProjectWriter writer);
// compiledFile: the value after "compiled file="; bookTitle already cut to 62 characters.
std::string projectFileText(std::string_view bookTitle, std::string_view compiledFile, ProjectWriter writer);

// The e-book's index page around a link list (one line, no line breaks).
std::string ebookIndexPageText(std::string_view linkList, ProjectWriter writer);

// One link of the index page: <a href ="{base}.{ext}">{title}</a><br><br>
std::string ebookIndexLink(std::string_view local, std::string_view title);

inline constexpr const char* kContentsFileName = "tarnex.hhc";
inline constexpr const char* kIndexFileName = "tarnex.hhk";
inline constexpr const char* kProjectFileName = "tarnex.hhp";
inline constexpr const char* kCompiledBookName = "VelmoResult.chm";
inline constexpr const char* kWelcomePageName = "tarnex.htm";

}  // namespace velmo
