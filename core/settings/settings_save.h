#pragma once
// What every save of settings files in cfg/ does around its writes.

#include <optional>
#include <string_view>

#include "common/result.h"
#include "platform/file_lock.h"
#include "settings/program_folder.h"

namespace velmo {

// Held while settings files in cfg/ are written. Saves of this program and of others take turns, so
// none of them can remove a temporary file another is still writing; holding the turn, the save removes
// the temporary files a save killed midway left behind.
class SettingsSave {
public:
    explicit SettingsSave(const ProgramFolder& folder);

private:
    std::optional<FileLock> lock_;
};

// Refuses to replace a settings file that exists but could not be read: the user's own settings stay
// on the disk, to be looked into, rather than be overwritten with the defaults that stood in for them.
Status checkReplaceable(std::string_view path);

// WriteTextFile (the text and CR LF in code page 936, atomically) for a settings file, unless checkReplaceable refuses.
Status writeSettingsText(std::string_view path, std::string_view text);

inline constexpr const char* kSettingsLockName = "cfg/.velmo.lock";

}  // namespace velmo
