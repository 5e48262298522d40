// Any bytes in the main record and the files read with it: loading must not fail, and what is loaded,
// saved and loaded again must be what was loaded the first time.
#include <cstdint>
#include <cstdlib>

#include "scratch_program_folder.h"
#include "settings/main_settings.h"
#include "settings/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    const ProgramFolder& folder = fuzz::folderWithSettingsFiles(data, size, {settings_files::kMainRecord, settings_files::kEffectChoice, settings_files::kTopCode});

    fuzz::QuietFrontend quiet;
    const ConversionSettings first = LoadMainSettings(folder, quiet);
    if (!SaveMainSettings(first, folder).ok()) std::abort();
    const ConversionSettings second = LoadMainSettings(folder, quiet);
    if (formatMainRecord(second) != formatMainRecord(first)) std::abort();
    if (second.EffectCategory != first.EffectCategory || second.EffectFile != first.EffectFile) std::abort();
    return 0;
}
