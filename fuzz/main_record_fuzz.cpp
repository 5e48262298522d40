// Any bytes in the main record and the files read with it: loading must not fail, and what is loaded,
// saved and loaded again must be what was loaded the first time.
#include <cstdint>
#include <cstdlib>

#include "scratch_program_folder.h"
#include "settings/main_settings.h"
#include "settings/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    const ProgramFolder& folder = fuzz::scratchProgramFolder();
    const std::vector<std::string_view> pieces = fuzz::piecesOf(std::string_view(reinterpret_cast<const char*>(data), size), 3);
    fuzz::putSettingsFile(folder, settings_files::kMainRecord, pieces[0]);
    fuzz::putSettingsFile(folder, settings_files::kEffectChoice, pieces[1]);
    fuzz::putSettingsFile(folder, settings_files::kTopCode, pieces[2]);

    const ConversionSettings first = LoadMainSettings(folder);
    if (!SaveMainSettings(first, folder).ok()) std::abort();
    const ConversionSettings second = LoadMainSettings(folder);
    if (formatMainRecord(second) != formatMainRecord(first)) std::abort();
    if (second.EffectCategory != first.EffectCategory || second.EffectFile != first.EffectFile) std::abort();
    return 0;
}
