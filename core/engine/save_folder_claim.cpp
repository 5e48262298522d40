#include "engine/save_folder_claim.h"

#include "paths/file_ops.h"

namespace velmo {

std::optional<SaveFolderClaim> claimSaveFolder(const std::string& saveFolder, Frontend& frontend) {
    ignoreFailure(createFolders(saveFolder));  // a folder that cannot be made fails the run where it writes
    // Concatenated as the result folder's name is, so the lock stands beside the folder it guards.
    Result<FileLock> lock = FileLock::take(saveFolder + kSaveFolderLockName);
    if (lock) return SaveFolderClaim(saveFolder, std::move(*lock));
    if (isHeldElsewhere(lock.error())) {
        frontend.showMessage(MessageIcon::Exclamation, kRunInProgressMessage);
        return std::nullopt;
    }
    return SaveFolderClaim(saveFolder, std::nullopt);
}

}  // namespace velmo
