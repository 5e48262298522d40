#include "paths/confined_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "common/error.h"

namespace velmo {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string joined(const std::vector<std::string>& parts, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += (i ? "/" : "") + parts[i];
    return path;
}

// Opens the folder name inside dir, refusing a link where a folder should be.
int openFolderAt(int dir, const std::string& name) {
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return fd;
    const int code = errno;
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        errno = ELOOP;
    else
        errno = code;
    return -1;
}

std::string hiddenName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = ".velmo-";
    for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
    return name;
}

Status writeAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errorFromErrno(errno, path);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace

Result<ConfinedFolder> ConfinedFolder::open(std::string_view path) {
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errorFromErrno(errno, path);
    return ConfinedFolder(fd);
}

ConfinedFolder::~ConfinedFolder() {
    if (fd_ >= 0) ::close(fd_);
}

bool ConfinedFolder::isEmpty() const {
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    bool empty = true;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

Status ConfinedFolder::writeFile(const std::vector<std::string>& parts, std::string_view bytes) const {
    if (parts.empty()) return errorFromErrno(EINVAL);
    Descriptor held;
    int dir = fd_;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (::mkdirat(dir, parts[i].c_str(), 0777) != 0 && errno != EEXIST)
            return errorFromErrno(errno, joined(parts, i + 1));
        const int next = openFolderAt(dir, parts[i]);
        if (next < 0) return errorFromErrno(errno, joined(parts, i + 1));
        held.reset(next);
        dir = next;
    }

    const std::string path = joined(parts, parts.size());
    std::string temp;
    Descriptor out;
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temp = hiddenName();
        out.reset(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (out.get() < 0 && errno != EEXIST) break;
    }
    if (out.get() < 0) return errorFromErrno(errno, path);
    Status written = writeAll(out.get(), bytes, path);
    if (::close(out.release()) != 0 && written) written = errorFromErrno(errno, path);
    if (written && ::renameat(dir, temp.c_str(), dir, parts.back().c_str()) != 0) written = errorFromErrno(errno, path);
    if (!written) ::unlinkat(dir, temp.c_str(), 0);
    return written;
}

}  // namespace velmo
