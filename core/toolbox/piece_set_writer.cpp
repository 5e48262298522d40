#include "toolbox/piece_set_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/text_files.h"
#include "toolbox/join_scripts.h"
#include "toolbox/piece_names.h"

namespace velmo {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kStagingPrefix = ".velmo-split-";

Status makeExecutable(const std::string& path) {
    std::error_code ec;
    const fs::perms current = fs::status(path, ec).permissions();
    fs::perms add = fs::perms::none;
    if ((current & fs::perms::owner_read) != fs::perms::none) add |= fs::perms::owner_exec;
    if ((current & fs::perms::group_read) != fs::perms::none) add |= fs::perms::group_exec;
    if ((current & fs::perms::others_read) != fs::perms::none) add |= fs::perms::others_exec;
    if (!ec) fs::permissions(path, add, fs::perm_options::add, ec);
    if (ec) return Error{ec.message(), ec.value()};
    return {};
}

// One fsync per file and one for the folder, however many pieces: flushToDisk would sync the
// folder once per file.
Status syncOne(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errorFromErrno(errno, path);
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced) return errorFromErrno(error, path);
    return {};
}

Status moveFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return errorFromErrno(errno, to);
    return {};
}

}  // namespace

PieceSetWriter::PieceSetWriter(std::string_view pieceFolder, std::string_view fileName)
    : folder_(pieceFolder),
      fileName_(fileName),
      staging_(pathJoin(pieceFolder, std::string(kStagingPrefix) + "XXXXXX")) {
    removeAbandonedStaging();
    if (::mkdtemp(staging_.data()) == nullptr) {
        status_ = errorFromErrno(errno, folder_);
        staging_.clear();
    }
}

PieceSetWriter::~PieceSetWriter() {
    if (committed_) return;
    // A commit that failed half way: the pieces it had moved are no whole set.
    for (const std::string& path : moved_) ignoreFailure(removeFileIfExists(path));
    removeStaged();
}

void PieceSetWriter::removeAbandonedStaging() {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->path().filename().string().starts_with(kStagingPrefix) && it->is_directory(ignored))
            fs::remove_all(it->path(), ignored);  // what cannot go stays hidden and joins nothing
    }
}

void PieceSetWriter::removeStaged() {
    if (staging_.empty()) return;
    std::error_code ec;
    fs::remove_all(staging_, ec);  // what cannot be removed stays hidden and joins nothing
}

Status PieceSetWriter::addPiece(const FileReader& input, std::uint64_t offset, std::uint64_t length) {
    if (!status_) return status_;
    const std::string name = pieceFileName(fileName_, names_.size() + 1);
    AtomicFileWriter out(pathJoin(staging_, name));
    if (Status s = out.copyFrom(input, offset, length); !s) return status_ = s;
    if (Status s = out.commit(); !s) return status_ = s;
    names_.push_back(name);
    return {};
}

Result<std::vector<std::string>> PieceSetWriter::commit(std::uint64_t totalBytes) {
    if (!status_) return status_.error();
    const std::string batch = pathJoin(staging_, joinBatchFileName(fileName_));
    const std::string shell = pathJoin(staging_, joinShellFileName(fileName_));
    if (Status s = WriteTextFile(batch, joinBatchText(fileName_, names_)); !s) return s.error();
    if (Status s = writeFileAtomic(shell, joinShellScript(fileName_, names_, totalBytes)); !s) return s.error();
    if (Status s = makeExecutable(shell); !s) return s.error();
    // The earlier set is given up only for one that is on the disk.
    for (const std::string& name : names_)
        if (Status s = syncOne(pathJoin(staging_, name), O_RDONLY); !s) return s.error();
    for (const std::string& script : {batch, shell})
        if (Status s = syncOne(script, O_RDONLY); !s) return s.error();
    if (Status s = syncOne(staging_, O_RDONLY | O_DIRECTORY); !s) return s.error();
    if (Status s = moveIntoPlace(); !s) return s.error();
    committed_ = true;
    removeStaged();
    std::vector<std::string> paths;
    for (const std::string& name : names_) paths.push_back(pathJoin(folder_, name));
    return paths;
}

Status PieceSetWriter::moveIntoPlace() {
    for (const std::string& script : {joinShellFileName(fileName_), joinBatchFileName(fileName_)})
        if (Status s = removeFileIfExists(pathJoin(folder_, script)); !s) return s;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<PieceName> piece = parsePieceName(it->path().filename().string());
        if (piece && piece->fileName == fileName_ && piece->number > names_.size())
            if (Status s = removeFileIfExists(it->path().string()); !s) return s;
    }
    if (ec) return errorFromErrno(ec.value(), folder_);
    std::vector<std::string> names = names_;
    names.push_back(joinBatchFileName(fileName_));
    names.push_back(joinShellFileName(fileName_));  // the very last: it carries the record the joiner reads
    for (const std::string& name : names) {
        const std::string target = pathJoin(folder_, name);
        if (Status s = moveFile(pathJoin(staging_, name), target); !s) return s;
        moved_.push_back(target);
    }
    return syncOne(folder_, O_RDONLY | O_DIRECTORY);
}

}  // namespace velmo
