#pragma once
// The main window's settings files: the suffix lists, the width choices, the main record cfg13 and
// the code, caption and effect files, read when the window opens and written when it closes.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "frontend.h"
#include "settings/conversion_settings.h"
#include "settings/program_folder.h"

namespace velmo {

inline constexpr int kMainRecordFieldCount = 10;

// The suffix list of a conversion type: every non-empty line, untrimmed, in file order.
Result<std::vector<std::string>> LoadSuffixList(const ProgramFolder& folder, int converType);
Status SaveSuffixList(const ProgramFolder& folder, int converType, const std::vector<std::string>& suffixes);

// The image-width choices: every line trimmed, blank lines skipped. The file is protected after reading.
std::vector<std::string> loadWidthChoices(const ProgramFolder& folder);

// The ten fields of cfg13 from the file's text: all lines joined, split at every "?". Fields beyond
// the text's own are taken from the shipped record, so a short or missing record never leaves a hole.
std::vector<std::string> parseMainRecord(std::string_view text, const std::vector<std::string>& defaults);

// The cfg13 line. The record has no escape for "?", so a "?" inside a text field is stored as the
// full-width "？": the text stays readable and can never shift the fields after it.
std::string formatMainRecord(const ConversionSettings& settings);

// The shipped record's ten fields (expanded for this machine); empty fields when it cannot be read.
std::vector<std::string> shippedMainRecord(const ProgramFolder& folder);

// Group A from the files, in the order the main window reads them, then group B. A settings file that
// exists but cannot be read (settings_text.h) gives the defaults, and the front end warns of it.
ConversionSettings LoadMainSettings(const ProgramFolder& folder, Frontend& frontend);

// Writes cfg13, cfg17, cfg18, cfg19 and cfg20 in this order under the protection protocol, as one
// SettingsSave. A file that fails, or that exists but could not be read, is skipped and the next one
// is tried; the first failure is returned.
Status SaveMainSettings(const ConversionSettings& settings, const ProgramFolder& folder);

}  // namespace velmo
