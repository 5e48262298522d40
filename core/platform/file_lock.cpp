#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "common/error.h"

namespace velmo {

Result<FileLock> FileLock::take(const std::string& path, std::chrono::milliseconds wait) {
    // Close-on-exec: a program started while the lock is held must not keep it after this process ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return errorFromErrno(errno, path);
    // flock has no time limit of its own; a holder keeps its lock only for the length of one save or run,
    // so trying again every few milliseconds costs nothing.
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FileLock(fd);
        const int code = errno;
        if (code == EINTR) continue;
        if (code != EWOULDBLOCK || std::chrono::steady_clock::now() >= end) {
            ::close(fd);
            return errorFromErrno(code, path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool isHeldElsewhere(const Error& error) {
    return error.code == EWOULDBLOCK;
}

}  // namespace velmo
