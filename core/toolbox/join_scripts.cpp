#include "toolbox/join_scripts.h"

#include <algorithm>
#include <charconv>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace velmo {
namespace {

constexpr std::size_t kNamesPerCatLine = 500;  // keeps each command line far below the system's limit
constexpr std::string_view kCopyCommand = "copy/B ";

std::string shellQuoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out.append("'\\''");
        else
            out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

// Inside double quotes cmd still expands %...% and ends the command at a line break; a quote would
// end the quoting. Windows names hold none of the control characters and no quote, and a name that
// is not text cannot be written as a code page 936 line either.
bool batchCanQuote(std::string_view name) {
    return isValidUtf8(name) && std::none_of(name.begin(), name.end(), [](char c) {
               return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
}

std::string batchQuoted(std::string_view name) {
    return "\"" + replaceAll(name, "%", "%%") + "\"";
}

std::optional<std::uint64_t> numberAfter(std::string_view line, std::string_view key) {
    if (!line.starts_with(key)) return std::nullopt;
    line.remove_prefix(key.size());
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string joinBatchFileName(std::string_view fileName) {
    return std::string(fileName) + "Join.bat";
}

std::string joinShellFileName(std::string_view fileName) {
    return std::string(fileName) + "Join.sh";
}

std::string joinBatchText(std::string_view fileName, const std::vector<std::string>& pieceNames) {
    const bool safe = batchCanQuote(fileName) && std::all_of(pieceNames.begin(), pieceNames.end(), batchCanQuote);
    if (!safe)
        return "@echo off\r\necho 这个文件的名字含有 Windows 不能使用的字符,请在 Linux 中用本文件夹中的 Join.sh "
               "合并.\r\nexit /b 1";
    std::string line(kCopyCommand);
    for (std::size_t i = 0; i < pieceNames.size(); ++i) {
        if (i) line.push_back('+');
        line.append(batchQuoted(pieceNames[i]));
    }
    line.append(" ").append(batchQuoted(fileName));
    return line;
}

std::string joinShellScript(std::string_view fileName, const std::vector<std::string>& pieceNames,
                            std::uint64_t totalBytes) {
    // The record lines come before the first name, so a name that holds a line break and "pieces="
    // cannot pass for them; the names themselves appear only inside single quotes.
    std::string script =
        "#!/bin/sh\n"
        "# Velmo 分割文件时写下的合并脚本: 把本文件夹中的分割碎片合并为原文件.\n"
        "# 碎片不全或总大小不对时, 不留下任何文件. 在任何文件夹中都可以运行: sh 本脚本\n";
    script += "pieces=" + std::to_string(pieceNames.size()) + "\n";
    script += "size=" + std::to_string(totalBytes) + "\n";
    script += "target=" + shellQuoted(fileName) + "\n";
    script +=
        // Not $(dirname ...): command substitution drops the line breaks a folder name may end in.
        "case $0 in */*) cd -- \"${0%/*}/\" || exit 1 ;; esac\n"
        "part=.velmo-join.$$\n"
        "trap 'rm -f -- \"$part\"' EXIT\n"
        "trap 'exit 1' HUP INT TERM\n"
        "{\n";
    for (std::size_t i = 0; i < pieceNames.size(); i += kNamesPerCatLine) {
        if (i) script.append(" &&\n");
        script.append("cat --");
        for (std::size_t j = i; j < std::min(pieceNames.size(), i + kNamesPerCatLine); ++j)
            script.append(" ").append(shellQuoted(pieceNames[j]));
    }
    script +=
        "\n} > \"$part\" || exit 1\n"
        "if [ $(wc -c < \"$part\") -ne \"$size\" ]; then\n"
        "    echo \"合并失败: 碎片合起来不是 $size 字节, 其中混有另一次分割的碎片\" >&2\n"
        "    exit 1\n"
        "fi\n"
        "mv -f -- \"$part\" \"$target\"\n";
    return script;
}

std::optional<SplitRecord> parseJoinShellScript(std::string_view text) {
    std::optional<std::uint64_t> pieces;
    std::optional<std::uint64_t> size;
    for (std::string_view line : splitAll(text, "\n")) {
        if (line.find('\'') != std::string_view::npos) break;  // the names begin: no record lines after
        if (!pieces) pieces = numberAfter(line, "pieces=");
        if (!size) size = numberAfter(line, "size=");
    }
    if (!pieces || *pieces == 0 || !size) return std::nullopt;
    return SplitRecord{*pieces, size};
}

std::optional<std::uint64_t> parseJoinBatchText(std::string_view text) {
    std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    if (!startsWithIgnoreCase(line, kCopyCommand)) return std::nullopt;
    line.remove_prefix(kCopyCommand.size());
    std::uint64_t count = 0;
    for (;;) {
        if (!line.starts_with('"')) return std::nullopt;
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) return std::nullopt;
        ++count;
        line.remove_prefix(close + 1);
        if (line.starts_with('+')) {
            line.remove_prefix(1);
            continue;
        }
        // What follows the last piece is the target: one more quoted name, then nothing.
        if (!line.starts_with(" \"") || !line.ends_with('"') || line.size() < 3) return std::nullopt;
        if (line.substr(2, line.size() - 3).find('"') != std::string_view::npos) return std::nullopt;
        return count;
    }
}

Result<SplitRecord> readSplitRecord(std::string_view folder, std::string_view fileName) {
    const std::string shell = pathJoin(folder, joinShellFileName(fileName));
    const std::string batch = pathJoin(folder, joinBatchFileName(fileName));
    if (FileExists(shell)) {
        Result<std::string> text = readFileBytes(shell);
        if (!text) return makeError(std::string("无法读取合并脚本: ") + text.error().message);
        if (std::optional<SplitRecord> record = parseJoinShellScript(*text)) return *record;
    }
    if (FileExists(batch)) {
        Result<std::string> text = readFileBytes(batch);
        if (!text) return makeError(std::string("无法读取合并脚本: ") + text.error().message);
        if (std::optional<std::uint64_t> count = parseJoinBatchText(*text)) return SplitRecord{*count, std::nullopt};
    }
    return makeError("找不到分割时写下的合并脚本 " + joinShellFileName(fileName) + " 或 " +
                     joinBatchFileName(fileName) + ",无法确认分割碎片是否齐全:\r\n\r\n" + std::string(folder) +
                     "\r\n\r\n请把合并脚本和全部碎片放在同一个文件夹中再合并！");
}

}  // namespace velmo
