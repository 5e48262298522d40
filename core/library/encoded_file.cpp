#include "library/encoded_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/error.h"
#include "library/scrambler.h"
#include "paths/file_ops.h"
#include "paths/file_reader.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_lines.h"

namespace velmo {
namespace {

constexpr const char* kErrorLeadIn = "对不起,出错了.错误原因为:";

bool sameFile(std::string_view a, std::string_view b) {
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), ec) && !ec;
}

}  // namespace

Result<std::string> ReadEncodeFile(std::string_view path, std::string_view key) {
    Result<Scrambler> scrambler = Scrambler::fromKey(key);
    if (!scrambler) return scrambler.error();
    FileReader in(path);
    if (!in.status()) return in.status().error();
    std::string plain;
    char block[kReadBlockSize];
    for (;;) {
        Result<std::size_t> got = in.read(block, sizeof block);
        if (!got) return got.error();
        if (*got == 0) break;
        scrambler->apply(block, *got);
        plain.append(block, *got);
    }
    return rejoinLines(cp936ToUtf8(plain), kCrLf);
}

Result<std::string> scrambleBytes(std::string_view bytes, std::string_view key) {
    Result<Scrambler> scrambler = Scrambler::fromKey(key);
    if (!scrambler) return scrambler.error();
    std::string out(bytes);
    scrambler->apply(out);
    return out;
}

bool confirmEncodeTargets(std::string_view source, std::string_view key, std::string_view destination,
                          Frontend& frontend) {
    if (destination.empty() || !FileExists(source)) {
        frontend.showMessage(MessageIcon::Exclamation, "请确保 文件 存在！");
        return false;
    }
    if (FileExists(destination) &&
        !frontend.confirm("如下文件已存在！你要替换吗?\r\n\r\n" + std::string(destination), MessageIcon::Question))
        return false;
    if (key.empty()) {
        frontend.showMessage(MessageIcon::Exclamation, "请输入密码！");
        return false;
    }
    return true;
}

EncodeOutcome EncodeFile(std::string_view source, std::string_view key, std::string_view destination,
                         bool keepSource, Frontend& frontend) {
    if (!confirmEncodeTargets(source, key, destination, frontend)) return EncodeOutcome::Declined;

    auto fail = [&](const Error& error) {
        frontend.showMessage(MessageIcon::Exclamation, std::string(kErrorLeadIn) + error.message);
        return EncodeOutcome::Failed;
    };
    Result<Scrambler> scrambler = Scrambler::fromKey(key);
    if (!scrambler) return fail(scrambler.error());
    FileReader in(source);
    if (!in.status()) return fail(in.status().error());
    AtomicFileWriter out(destination);
    if (!out.status()) return fail(out.status().error());
    std::string block(kEncodeBlockSize, '\0');
    for (;;) {
        Result<std::size_t> got = in.read(block.data(), block.size());
        if (!got) return fail(got.error());
        if (*got == 0) break;
        scrambler->apply(block.data(), *got);
        if (Status s = out.write(std::string_view(block.data(), *got)); !s) return fail(s.error());
    }
    const bool inPlace = sameFile(source, destination);
    if (Status s = out.commit(); !s) return fail(s.error());
    if (!keepSource && !inPlace) {
        if (Status s = removeFileIfExists(source); !s) return fail(s.error());
    }
    return EncodeOutcome::Done;
}

}  // namespace velmo
