#pragma once
// The decoration files (character set and meta data, keyword links, custom titles) and the small
// marker and flag files of the program folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "settings/conversion_settings.h"
#include "settings/program_folder.h"

namespace velmo {

inline constexpr std::size_t kMaxLinkKeywords = 10;
inline constexpr std::size_t kEbookTitleLength = 62;

// Fills group B of the settings from the decoration files; missing files leave empty values.
void LoadDecorationSettings(const ProgramFolder& folder, ConversionSettings& settings);

// A custom title file's whole text (every line followed by CR LF), or nullopt when the file is missing.
std::optional<std::string> readCustomTitle(const ProgramFolder& folder, const char* relativeFile);

// cfg31: charset, keywords, description, one per line.
Status saveMetaSettings(const ProgramFolder& folder, std::string_view charset, std::string_view keywords,
                        std::string_view description);

// cfg32 and cfg33: the non-blank rows of each column, compacted independently, at most ten each.
Status saveLinkKeywords(const ProgramFolder& folder, const std::vector<std::string>& keywordRows,
                        const std::vector<std::string>& targetRows);

// A custom title file: the trimmed text when set, the file removed when not.
Status saveCustomTitle(const ProgramFolder& folder, const char* relativeFile, const std::optional<std::string>& title);

// The Office flag files: checking "Office 2000" leaves 2000.txt, clearing it leaves 2003.txt.
Status setOffice2000(const ProgramFolder& folder, bool office2000);
// Only the 2003 flag is ever tested: present means the helpers for Office XP and later.
bool usesLaterOfficeHelpers(const ProgramFolder& folder);

// The e-book title file: written before every e-book build, read as its first line cut to 62 characters.
Status writeEbookTitle(const ProgramFolder& folder, std::string_view title);
std::string readEbookTitle(const ProgramFolder& folder);

// Links per row of the index page: the first line, trimmed, as a whole number rounded down;
// nullopt when the file is missing or holds no positive number.
std::optional<long long> readLinksPerRow(const ProgramFolder& folder);

// The marker that a conversion run is part of an e-book build.
Status setEbookMarker(const ProgramFolder& folder);
bool ebookMarkerExists(const ProgramFolder& folder);
Status removeEbookMarker(const ProgramFolder& folder);

}  // namespace velmo
