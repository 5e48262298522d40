#pragma once
// ConversionSettings field by field, by the names the settings store uses: for printing and for
// changing one field from the command line.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"
#include "settings/conversion_settings.h"
#include "settings/program_folder.h"

namespace velmo::cli {

// name=value pairs in the store's order. Values escape backslash, CR and LF as \\, \r, \n;
// list items are joined by ";" with a ";" inside an item written as "\;".
std::vector<std::pair<std::string, std::string>> describeSettings(const ConversionSettings& settings);

// Checks the value, changes the field and saves it as the main window would. Nothing is written
// when the name is unknown, the field is not kept between starts, or the value is bad.
Status setSettingsField(const ProgramFolder& folder, ConversionSettings& settings, std::string_view name,
                        std::string_view value);

}  // namespace velmo::cli
