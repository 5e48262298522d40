#pragma once
// An exclusive lock on a lock file, held until the FileLock is destroyed or its process ends (a
// process killed at any moment never leaves a lock behind). Locks of other processes and of other
// FileLocks of this process exclude each other alike.

#include <chrono>
#include <string>

#include "common/result.h"

namespace velmo {

class FileLock {
public:
    // Creates the lock file when missing and takes the lock. With a wait of zero it does not wait: a
    // lock held elsewhere fails at once with an Error whose code is EWOULDBLOCK. Any other failure (a
    // folder that cannot be written, a file system without locks) has its own code.
    static Result<FileLock> take(const std::string& path,
                                 std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Whether a lock failure means that someone else holds the lock.
bool isHeldElsewhere(const Error& error);

}  // namespace velmo
