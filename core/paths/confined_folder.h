#pragma once
// A folder that files are written below and never beside. Each folder on the way to a file is created
// and opened relative to the one above it without following links, so a link inside, whoever put it
// there, cannot carry a write elsewhere; the folder itself is reached as its path says.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace velmo {

class ConfinedFolder {
public:
    static Result<ConfinedFolder> open(std::string_view path);
    ConfinedFolder(ConfinedFolder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ConfinedFolder& operator=(ConfinedFolder&&) = delete;
    ~ConfinedFolder();

    bool isEmpty() const;

    // Writes the file whose folders and name are the parts (none empty, ".", ".." or holding "/"),
    // creating the folders. The data goes to a new hidden name in the file's folder and then takes the
    // file's name whole: an older file or link of that name is replaced, never written through. A link
    // on the way fails with the code ELOOP.
    Status writeFile(const std::vector<std::string>& parts, std::string_view bytes) const;

private:
    explicit ConfinedFolder(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace velmo
