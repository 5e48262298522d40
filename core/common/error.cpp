#include "common/error.h"

#include <cerrno>
#include <cstring>

namespace velmo {
namespace {

std::string describe(int code) {
    switch (code) {
        case ENOENT: return "文件未找到";
        case EACCES:
        case EPERM: return "拒绝访问(没有权限)";
        case ENOSPC: return "磁盘已满";
        case EROFS: return "磁盘被写保护";
        case EISDIR: return "这是一个文件夹,不是文件";
        case ENOTDIR: return "路径中的某一部分不是文件夹";
        case EEXIST: return "文件已存在";
        case EIO: return "磁盘输入/输出错误";
        case ENAMETOOLONG: return "文件名太长";
        case EMFILE:
        case ENFILE: return "打开的文件太多";
        case EFBIG: return "文件太大";
        default: return std::strerror(code);
    }
}

}  // namespace

Error errorFromErrno(int code, std::string_view path) {
    std::string message = describe(code);
    if (!path.empty()) {
        message += ": ";
        message += path;
    }
    return Error{std::move(message), code};
}

Error makeError(std::string message) { return Error{std::move(message), 0}; }

}  // namespace velmo
