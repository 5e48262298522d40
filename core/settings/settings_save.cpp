#include "settings/settings_save.h"

#include <chrono>

#include "common/error.h"
#include "paths/file_ops.h"
#include "settings/settings_text.h"
#include "text/text_files.h"

namespace velmo {

SettingsSave::SettingsSave(const ProgramFolder& folder) {
    ignoreFailure(createFolders(folder.path("cfg")));
    // A save takes milliseconds; one that holds the lock for longer has hung, and settings are still
    // saved (atomically), only without the clean-up, which needs the lock.
    Result<FileLock> lock = FileLock::take(folder.path(kSettingsLockName), std::chrono::seconds(5));
    if (!lock) return;
    lock_.emplace(std::move(*lock));
    ignoreFailure(removeStaleTemporaries(folder.path("cfg")));  // what stays is tried again by the next save
}

Status checkReplaceable(std::string_view path) {
    if (std::optional<Error> unreadable = unreadableSettingsFile(path))
        return makeError("设置文件无法读取, 为保留它没有写入新的设置: " + unreadable->message);
    return {};
}

Status writeSettingsText(std::string_view path, std::string_view text) {
    if (Status s = checkReplaceable(path); !s) return s;
    return WriteTextFile(path, text);
}

}  // namespace velmo
