#include "library/library_names.h"

#include <cstddef>

#include "common/error.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace velmo {
namespace {

constexpr std::size_t kLongestFileName = 255;  // bytes, as the file system counts them

}  // namespace

Status checkItemName(std::string_view name) {
    // Shown with its bad bytes as U+FFFD: the message itself must be text.
    const std::string quoted = "“" + toValidUtf8(name) + "”";
    if (isBlank(name)) return makeError("名称不能为空");
    if (name.front() == '.') return makeError("名称不能以 . 开头: " + quoted);
    for (const char c : name) {
        if (c == '/' || c == '?') return makeError("名称中不能有 / 或 ? 字符: " + quoted);
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return makeError("名称中不能有控制字符: " + quoted);
    }
    if (name.size() > kLongestFileName) return makeError("名称太长: " + quoted);
    return {};
}

Status checkNewItemName(std::string_view name) {
    if (Status s = checkItemName(name); !s) return s;
    // Names are stored and listed as text; bytes that are no text come back as U+FFFD, a name that
    // names nothing on the disk, so the item could never be chosen again.
    if (!isValidUtf8(name))
        return makeError("名称中有无法识别的字符(不是有效的 UTF-8 文字): “" + toValidUtf8(name) + "”");
    return {};
}

std::optional<std::string> askItemName(Frontend& frontend, std::string_view prompt, std::string_view title,
                                       std::string_view initial) {
    std::optional<std::string> answer = frontend.askText(prompt, title, initial);
    if (!answer) return std::nullopt;
    const std::string_view name = trimSpaces(*answer);
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

}  // namespace velmo
