#include "toolbox/source_removal.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/error.h"
#include "paths/file_ops.h"

namespace velmo {

Result<SourceSnapshot> takeSourceSnapshot(std::string_view path) {
    struct stat st{};
    if (::stat(std::string(path).c_str(), &st) != 0) return errorFromErrno(errno, path);
    if (S_ISDIR(st.st_mode)) return errorFromErrno(EISDIR, path);
    SourceSnapshot snapshot;
    snapshot.path = std::string(path);
    snapshot.device = static_cast<std::uint64_t>(st.st_dev);
    snapshot.inode = static_cast<std::uint64_t>(st.st_ino);
    snapshot.size = static_cast<std::uint64_t>(st.st_size);
    snapshot.modified = st.st_mtim;
    return snapshot;
}

bool SourceSnapshot::sameStateAs(const SourceSnapshot& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

Status checkSourceUnchanged(const SourceSnapshot& snapshot) {
    Result<SourceSnapshot> now = takeSourceSnapshot(snapshot.path);
    if (!now) {
        if (now.error().code == ENOENT) return Error{"源文件在处理期间被删除或移走了: " + snapshot.path, ENOENT};
        return now.error();
    }
    if (!now->sameStateAs(snapshot)) return makeError("源文件在处理期间被改动过: " + snapshot.path);
    return {};
}

bool isSameFile(std::string_view a, std::string_view b) {
    struct stat sa{};
    struct stat sb{};
    return ::stat(std::string(a).c_str(), &sa) == 0 && ::stat(std::string(b).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

Status removeSource(const SourceSnapshot& source, const std::vector<std::string>& outputs) {
    bool replacedInPlace = false;
    for (const std::string& output : outputs) {
        if (!FileExists(output)) return errorFromErrno(ENOENT, output);
        if (isSameFile(source.path, output)) replacedInPlace = true;
        if (Status s = flushToDisk(output); !s) return s;
    }
    if (replacedInPlace) return {};
    // The check and the deletion are as close together as the system allows.
    if (Status s = checkSourceUnchanged(source); !s) {
        if (s.error().code == ENOENT) return {};
        return makeError("源文件在处理期间被改动过,已保留,没有删除(输出按读取时的内容写成,请重新处理): " + source.path);
    }
    return removeFileIfExists(source.path);
}

bool removeSourceAfter(const SourceSnapshot& source, const std::vector<std::string>& outputs, Frontend& frontend,
                       BatchReport& report) {
    // Cancelling never costs a file: a cancel that arrives now keeps the source beside its output.
    if (!frontend.keepResponsive()) {
        report.cancelled = true;
        return false;
    }
    if (Status s = removeSource(source, outputs); !s) {
        const std::string message = std::string(kErrorLeadIn) + s.error().message;
        frontend.showMessage(MessageIcon::Exclamation, message);
        report.failures.push_back({source.path, message, true});
        return false;
    }
    return true;
}

Status replaceSourceIfUnchanged(const SourceSnapshot& source, std::string_view bytes) {
    AtomicFileWriter out(source.path);
    if (Status s = out.write(bytes); !s) return s;
    if (Status s = checkSourceUnchanged(source); !s) return s;
    return out.commit();
}

}  // namespace velmo
