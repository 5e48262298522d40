#include "handoff/handoff_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "handoff/handoff_files.h"
#include "paths/file_ops.h"

namespace velmo {

HandOffLock::HandOffLock(const ProgramFolder& folder) {
    ignoreFailure(createFolders(folder.path("res")));
    fd_ = ::open(folder.path(handoff_files::kLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Without a lock file (a read-only folder) the hand-off goes on and fails where it writes.
    held_ = fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

HandOffLock::~HandOffLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace velmo
