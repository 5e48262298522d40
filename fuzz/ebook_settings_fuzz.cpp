// Any bytes in the e-book title and the links-per-row files: read without fail, and a title written
// back reads as the title it was.
#include <cstdint>
#include <cstdlib>

#include "scratch_program_folder.h"
#include "settings/decoration_settings.h"
#include "settings/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    const ProgramFolder& folder = fuzz::folderWithSettingsFiles(data, size, {settings_files::kEbookTitle, settings_files::kLinksPerRow});

    (void)readLinksPerRow(folder);
    const std::string title = readEbookTitle(folder);
    if (!writeEbookTitle(folder, title).ok()) std::abort();
    if (readEbookTitle(folder) != title) std::abort();
    return 0;
}
