#pragma once
// Templates: three sections of markup separated by the section marker, scrambled with the library key.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "settings/program_folder.h"

namespace velmo {

inline constexpr std::string_view kSectionMarker = "[QuibVelmo]";

struct TemplateSections {
    std::string top;     // section 1: after the converter's head lines, up to the page heading
    std::string middle;  // section 2: between the heading and the page body
    std::string bottom;  // section 3: after the body, to the end of the page
};

// The pieces of a template's text split at every marker (a valid template has exactly three).
std::vector<std::string> splitTemplateText(std::string_view text);

// The plain text a template file holds: top, marker, middle, marker, bottom.
std::string joinTemplateText(const TemplateSections& sections);

// A library item's text from an editable source file: its line ends made CR LF and the last one
// dropped, because storing a template or a plain item appends one. Storing the result and reading it
// back gives the source again.
std::string storedTextFromSource(std::string_view text);

// The sections of a readable template source (three sections separated by two markers, the form
// storing and reading a template use); fails unless it splits into exactly three.
Result<TemplateSections> templateFromSource(std::string_view text);

// Reads a template file; fails when it cannot be read or does not split into at least three parts.
// Parts beyond the third are ignored, as a conversion run ignores them.
Result<TemplateSections> readTemplateFile(std::string_view path, std::string_view key);

// Writes a template file: its text in code page 936 with CR LF appended, scrambled with the key.
Status writeTemplateFile(std::string_view path, const TemplateSections& sections, std::string_view key);

// The library key: the first line of cfg/librarykey in the program folder.
Result<std::string> libraryKey(const ProgramFolder& folder);

}  // namespace velmo
