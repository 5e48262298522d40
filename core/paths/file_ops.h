#pragma once
// Whole-file operations. Every write that replaces a file goes through writeFileAtomic, so a crash
// or a full disk leaves either the old file or the new one, never half of one.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

class FileReader;

// True when the path names an existing file that is not a folder.
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

Result<std::string> readFileBytes(std::string_view path);

// The bytes of a regular file (or of the regular file a link leads to) of at most maxBytes bytes. Anything
// else is refused without reading it, so a device, a pipe or a folder can never hang or flood the reader:
// ENOENT when there is nothing at the path, EINVAL when it is no regular file, EFBIG when it is larger.
Result<std::string> readRegularFile(std::string_view path, std::uint64_t maxBytes);

// A new file that takes the place of path only when commit() succeeds. It is written under a hidden
// name with a random tail that is created exclusively, so it can never be, or replace, another file of
// the folder. Without commit() the destructor removes it and the old file stays as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string_view path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    Status status() const { return status_; }  // whether the temporary file could be created
    Status write(std::string_view bytes);
    // Appends length bytes of the input from offset on, copied inside the kernel where it can.
    // Fails when the input ends early.
    Status copyFrom(const FileReader& input, std::uint64_t offset, std::uint64_t length);
    Status commit();

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    Status status_;
    bool created_ = false;
    bool committed_ = false;
};

// Writes the bytes to a new file in the same folder and renames it over the path.
// A write-protected file at the path is replaced too (its folder decides, as with any rename);
// callers that honour the protection check first.
Status writeFileAtomic(std::string_view path, std::string_view bytes);

// Write protection: the read-only attribute of the settings files is the missing write permission.
Status setWriteProtected(std::string_view path, bool isProtected);
bool isWriteProtected(std::string_view path);

// Removes the temporary files AtomicFileWriter leaves in the folder when its process is killed before
// it could commit or clean up. Only for a folder whose writers are known to have finished (the caller
// holds the folder's lock): a live writer's temporary file would go too. Returns the first failure.
Status removeStaleTemporaries(std::string_view folder);

// Copies a file, replacing a file of the target's name; the copy lands atomically.
Status copyFileReplacing(std::string_view from, std::string_view to);

// Removes a file; a missing file is not an error.
Status removeFileIfExists(std::string_view path);

// Makes a written file durable: its data and the folder entry that names it reach the disk. Done
// before a source is deleted in favour of the file.
Status flushToDisk(std::string_view path);

// Creates the folder and its missing parents; an existing folder is not an error.
Status createFolders(std::string_view path);

}  // namespace velmo
