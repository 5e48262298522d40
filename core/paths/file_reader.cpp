#include "paths/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/error.h"

namespace velmo {

FileReader::FileReader(std::string_view path) : path_(path) {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        status_ = errorFromErrno(errno, path);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        status_ = errorFromErrno(errno, path);
    } else if (S_ISDIR(st.st_mode)) {
        status_ = errorFromErrno(EISDIR, path);
    } else {
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

Result<std::size_t> FileReader::read(char* buffer, std::size_t size) {
    if (!status_) return status_.error();
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd_, buffer + filled, size - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errorFromErrno(errno, path_);
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

}  // namespace velmo
