// Any bytes in a suffix list and in the width choices: read, saved and read again, a list stays the
// list it was.
#include <cstdint>
#include <cstdlib>

#include "scratch_program_folder.h"
#include "settings/main_settings.h"
#include "settings/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    const ProgramFolder& folder = fuzz::scratchProgramFolder();
    const std::vector<std::string_view> pieces = fuzz::piecesOf(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    fuzz::putSettingsFile(folder, settings_files::suffixList(0).c_str(), pieces[0]);
    fuzz::putSettingsFile(folder, settings_files::kWidthChoices, pieces[1]);

    (void)loadWidthChoices(folder);
    Result<std::vector<std::string>> first = LoadSuffixList(folder, 0);
    if (!first) std::abort();
    if (!SaveSuffixList(folder, 0, *first).ok()) std::abort();
    Result<std::vector<std::string>> second = LoadSuffixList(folder, 0);
    if (!second || *second != *first) std::abort();
    return 0;
}
