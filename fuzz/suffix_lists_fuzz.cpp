// Any bytes in a suffix list and in the width choices: read, saved and read again, a list stays the
// list it was.
#include <cstdint>
#include <cstdlib>

#include "scratch_program_folder.h"
#include "settings/main_settings.h"
#include "settings/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    const ProgramFolder& folder = fuzz::folderWithSettingsFiles(data, size, {settings_files::suffixList(0), settings_files::kWidthChoices});

    (void)loadWidthChoices(folder);
    Result<std::vector<std::string>> first = LoadSuffixList(folder, 0);
    if (!first) std::abort();
    if (!SaveSuffixList(folder, 0, *first).ok()) std::abort();
    Result<std::vector<std::string>> second = LoadSuffixList(folder, 0);
    if (!second || *second != *first) std::abort();
    return 0;
}
