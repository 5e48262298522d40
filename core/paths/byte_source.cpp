#include "paths/byte_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "paths/file_reader.h"

namespace velmo {

Result<ByteSource> ByteSource::openFile(std::string_view path) {
    ByteSource source;
    source.file_ = std::make_unique<FileReader>(path);
    if (!source.file_->status()) return source.file_->status().error();
    source.size_ = source.file_->size();
    source.name_ = std::string(path);
    return source;
}

ByteSource ByteSource::fromBytes(std::string bytes) {
    ByteSource source;
    source.size_ = bytes.size();
    source.bytes_ = std::move(bytes);
    return source;
}

ByteSource::ByteSource(ByteSource&&) noexcept = default;
ByteSource& ByteSource::operator=(ByteSource&&) noexcept = default;
ByteSource::~ByteSource() = default;

Result<std::size_t> ByteSource::readAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    if (offset >= size_ || size == 0) return std::size_t{0};
    if (size > size_ - offset) size = static_cast<std::size_t>(size_ - offset);
    if (!file_) {
        std::memcpy(buffer, bytes_.data() + offset, size);
        return size;
    }
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got =
            ::pread(file_->descriptor(), buffer + filled, size - filled, static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errorFromErrno(errno, name_);
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

Result<std::string> ByteSource::readExact(std::uint64_t offset, std::size_t length) const {
    if (offset > size_ || length > size_ - offset) return makeError("数据超出文件末尾");
    std::string data(length, '\0');
    Result<std::size_t> got = readAt(offset, data.data(), length);
    if (!got) return got.error();
    if (*got != length) return makeError("数据超出文件末尾");
    return data;
}

}  // namespace velmo
