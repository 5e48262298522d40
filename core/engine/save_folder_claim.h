#pragma once
// A run's hold on its save folder. Text, picture and movie runs, hand-offs and e-book builds empty and
// fill the save folder's VelmoResult/ and write its e-book; two of them in one save folder would delete
// and replace each other's pages. The first run to claim the folder keeps it until it ends (or its
// process dies); a second run, from this program or another, is refused before it touches anything.

#include <optional>
#include <string>
#include <string_view>

#include "frontend.h"
#include "platform/file_lock.h"

namespace velmo {

class SaveFolderClaim {
public:
    const std::string& saveFolder() const { return saveFolder_; }

private:
    friend std::optional<SaveFolderClaim> claimSaveFolder(const std::string& saveFolder, Frontend& frontend);
    SaveFolderClaim(std::string saveFolder, std::optional<FileLock> lock)
        : saveFolder_(std::move(saveFolder)), lock_(std::move(lock)) {}

    std::string saveFolder_;
    std::optional<FileLock> lock_;
};

// Creates the save folder and locks it through its lock file (save folder + ".velmo.lock", beside the
// result folder, which runs empty). When another run holds it, the user is told that a conversion is in
// progress and nullopt is returned. A folder that cannot hold a lock file (it cannot be created or
// written, or its file system has no locks) is claimed without one: such a run fails where it writes,
// with that failure's own cause, and can delete nothing of another's.
std::optional<SaveFolderClaim> claimSaveFolder(const std::string& saveFolder, Frontend& frontend);

inline constexpr const char* kSaveFolderLockName = ".velmo.lock";
inline constexpr std::string_view kRunInProgressMessage = "正在转换中,请等这次转换完成后再开始新的转换!";

}  // namespace velmo
