#pragma once
// A file opened for reading whole or in ranges, with its size known, for the tools that stream
// large files instead of loading them.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

class FileReader {
public:
    // Opens the file; a folder or a missing file leaves status() failed.
    explicit FileReader(std::string_view path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    Status status() const { return status_; }
    const std::string& path() const { return path_; }
    int descriptor() const { return fd_; }
    std::uint64_t size() const { return size_; }

    // Reads from the current position until the buffer is full or the file ends; the count read.
    Result<std::size_t> read(char* buffer, std::size_t size);

private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    Status status_;
};

}  // namespace velmo
