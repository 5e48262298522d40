#pragma once
// Bytes read by position, from a file or from memory. Parsers of outside formats read both ways: the
// program reads files in place, the fuzz targets and tests hand over bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

class FileReader;

class ByteSource {
public:
    static Result<ByteSource> openFile(std::string_view path);
    static ByteSource fromBytes(std::string bytes);

    ByteSource(ByteSource&&) noexcept;
    ByteSource& operator=(ByteSource&&) noexcept;
    ~ByteSource();

    // The size when opened: a file that shrinks later reads short, which callers take as damage.
    std::uint64_t size() const { return size_; }
    const std::string& name() const { return name_; }

    // Up to size bytes from offset on; fewer only where the source ends.
    Result<std::size_t> readAt(std::uint64_t offset, char* buffer, std::size_t size) const;
    // Exactly length bytes from offset on, or an error when they are not all there.
    Result<std::string> readExact(std::uint64_t offset, std::size_t length) const;

private:
    ByteSource() = default;
    std::unique_ptr<FileReader> file_;
    std::string bytes_;
    std::uint64_t size_ = 0;
    std::string name_;
};

}  // namespace velmo
