#include "paths/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "common/error.h"
#include "paths/file_reader.h"
#include "paths/path_names.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

Status writeAll(int fd, std::string_view bytes, std::string_view path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errorFromErrno(errno, path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::string folderOf(std::string_view path) {
    const auto sep = path.rfind(kPathSeparator);
    if (sep == std::string_view::npos) return ".";
    if (sep == 0) return "/";
    return std::string(path.substr(0, sep));
}

// Reads the rest of the file into data, which starts at the size the file is expected to have and
// grows (doubling, never past limit) while the file has more; data ends as what was read.
Status readToEnd(int fd, std::string& data, std::size_t limit, std::string_view path) {
    std::size_t filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (data.size() >= limit) break;
            data.resize(data.size() > limit / 2 ? limit : std::max<std::size_t>(data.size() * 2, 4096));
        }
        const ssize_t got = ::read(fd, data.data() + filled, data.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errorFromErrno(errno, path);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    data.resize(filled);
    return {};
}

}  // namespace

bool FileExists(std::string_view path) {
    struct stat st{};
    return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(std::string_view path) {
    struct stat st{};
    return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<std::string> readFileBytes(std::string_view path) {
    const std::string p(path);
    FileDescriptor fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return errorFromErrno(errno, path);
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0) return errorFromErrno(errno, path);
    if (S_ISDIR(st.st_mode)) return errorFromErrno(EISDIR, path);
    // Read straight into the string; a file that grows meanwhile (or reports no size) is read to its end.
    std::string data(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 65536, '\0');
    if (Status s = readToEnd(fd.get(), data, std::numeric_limits<std::size_t>::max(), path); !s) return s.error();
    return data;
}

Result<std::string> readRegularFile(std::string_view path, std::uint64_t maxBytes) {
    const std::string p(path);
    // Looked at before it is opened: opening some devices does something already.
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return errorFromErrno(errno, path);
    auto notRegular = [&] { return Error{"不是普通文件: " + p, EINVAL}; };
    if (!S_ISREG(st.st_mode)) return notRegular();
    FileDescriptor fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return errorFromErrno(errno, path);
    if (::fstat(fd.get(), &st) != 0) return errorFromErrno(errno, path);
    if (!S_ISREG(st.st_mode)) return notRegular();  // replaced between the look and the opening
    auto tooLarge = [&] { return errorFromErrno(EFBIG, path); };
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();
    // The buffer starts at the size the file has and grows (up to one byte past the limit) when the file
    // grew meanwhile, so a file that outgrew the limit is caught too.
    const std::size_t limit = static_cast<std::size_t>(maxBytes) + 1;
    std::string data(std::min(static_cast<std::size_t>(st.st_size) + 1, limit), '\0');
    if (Status s = readToEnd(fd.get(), data, limit, path); !s) return s.error();
    if (data.size() > maxBytes) return tooLarge();
    return data;
}

namespace {

// mkstemp's template: the six X become letters and digits.
constexpr std::string_view kTemporaryPrefix = ".velmo-";
constexpr std::size_t kTemporaryTail = 6;

bool isTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryTail || !name.starts_with(kTemporaryPrefix)) return false;
    for (char c : name.substr(kTemporaryPrefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

Status removeStaleTemporaries(std::string_view folder) {
    std::error_code ec;
    Status first;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name) || !it->is_regular_file(ec)) continue;
        keepFirstFailure(first, removeFileIfExists(it->path().string()));
    }
    if (ec && ec.value() != ENOENT) keepFirstFailure(first, errorFromErrno(ec.value(), folder));
    return first;
}

AtomicFileWriter::AtomicFileWriter(std::string_view path) : target_(path) {
    // The temporary name does not grow with the target's, so a name near the file system's limit
    // can still be written. Its pattern is the one removeStaleTemporaries looks for.
    temp_ = pathJoin(folderOf(target_), std::string(kTemporaryPrefix) + std::string(kTemporaryTail, 'X'));
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) status_ = errorFromErrno(errno, path);
    created_ = fd_ >= 0;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !committed_) ::unlink(temp_.c_str());
}

Status AtomicFileWriter::write(std::string_view bytes) {
    if (!status_) return status_;
    if (Status s = writeAll(fd_, bytes, target_); !s) status_ = s;
    return status_;
}

Status AtomicFileWriter::copyFrom(const FileReader& input, std::uint64_t offset, std::uint64_t length) {
    if (!status_) return status_;
    if (!input.status()) return status_ = input.status();
    auto endedEarly = [&] { return status_ = makeError("文件意外结束(读取时被改动?): " + input.path()); };
    auto in = static_cast<off_t>(offset);
    std::uint64_t left = length;
    while (left > 0) {
        const ssize_t got = ::copy_file_range(input.descriptor(), &in, fd_, nullptr, left, 0);
        if (got > 0) {
            left -= static_cast<std::uint64_t>(got);
            continue;
        }
        if (got == 0) return endedEarly();
        if (errno == EINTR) continue;
        // Not every file system pair can copy in the kernel; the plain loop below always works.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM) break;
        // A full disk or a size limit is the output's trouble; anything else names the input.
        const bool outputFull = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
        return status_ = errorFromErrno(errno, outputFull ? std::string_view(target_) : input.path());
    }
    std::string buffer(left > 0 ? std::size_t{1} << 20 : 0, '\0');
    while (left > 0) {
        const std::size_t want = left < buffer.size() ? static_cast<std::size_t>(left) : buffer.size();
        const ssize_t got = ::pread(input.descriptor(), buffer.data(), want, in);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return status_ = errorFromErrno(errno, input.path());
        if (got == 0) return endedEarly();
        if (Status s = write(std::string_view(buffer.data(), static_cast<std::size_t>(got))); !s) return s;
        in += got;
        left -= static_cast<std::uint64_t>(got);
    }
    return {};
}

Status AtomicFileWriter::commit() {
    if (!status_) return status_;
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    ::fchmod(fd_, 0666 & ~mask);  // mkstemp makes 0600; a finished file gets the usual mode
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return status_ = errorFromErrno(errno, target_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return status_ = errorFromErrno(errno, target_);
    committed_ = true;
    return {};
}

Status writeFileAtomic(std::string_view path, std::string_view bytes) {
    AtomicFileWriter writer(path);
    if (Status s = writer.write(bytes); !s) return s;
    return writer.commit();
}

Status setWriteProtected(std::string_view path, bool isProtected) {
    std::error_code ec;
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (isProtected) {
        fs::permissions(fs::path(path), writeBits, fs::perm_options::remove, ec);
    } else {
        fs::permissions(fs::path(path), fs::perms::owner_write, fs::perm_options::add, ec);
    }
    if (ec) return errorFromErrno(ec.value(), path);
    return {};
}

bool isWriteProtected(std::string_view path) {
    std::error_code ec;
    const auto st = fs::status(fs::path(path), ec);
    return !ec && (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

Status copyFileReplacing(std::string_view from, std::string_view to) {
    FileDescriptor in(::open(std::string(from).c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return errorFromErrno(errno, from);
    struct stat st{};
    if (::fstat(in.get(), &st) != 0) return errorFromErrno(errno, from);
    if (S_ISDIR(st.st_mode)) return errorFromErrno(EISDIR, from);
    AtomicFileWriter out(to);
    if (!out.status()) return out.status();
    std::string buffer(1 << 20, '\0');
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errorFromErrno(errno, from);
        }
        if (got == 0) break;
        if (Status s = out.write(std::string_view(buffer.data(), static_cast<std::size_t>(got))); !s) return s;
    }
    return out.commit();
}

Status removeFileIfExists(std::string_view path) {
    if (::unlink(std::string(path).c_str()) != 0 && errno != ENOENT) return errorFromErrno(errno, path);
    return {};
}

Status flushToDisk(std::string_view path) {
    auto sync = [](const std::string& p, int flags) -> Status {
        FileDescriptor fd(::open(p.c_str(), flags | O_CLOEXEC));
        if (fd.get() < 0 || ::fsync(fd.get()) != 0) return errorFromErrno(errno, p);
        return {};
    };
    if (Status s = sync(std::string(path), O_RDONLY); !s) return s;
    return sync(folderOf(path), O_RDONLY | O_DIRECTORY);
}

Status createFolders(std::string_view path) {
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    if (ec && !FolderExists(path)) return errorFromErrno(ec.value(), path);
    return {};
}

}  // namespace velmo
