#include "library_cli.h"

#include <algorithm>
#include <iostream>
#include <iterator>

#include "library/template_text.h"
#include "paths/path_names.h"
#include "text/text_files.h"

namespace velmo::cli {

LibraryArgs::LibraryArgs(const std::vector<std::string>& args, std::vector<std::string_view> flags,
                         std::vector<std::string_view> options) {
    auto listed = [](const std::vector<std::string_view>& names, std::string_view arg) {
        return std::find(names.begin(), names.end(), arg) != names.end();
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (listed(flags, arg)) {
            flags_.push_back(arg);
        } else if (listed(options, arg)) {
            if (i + 1 >= args.size()) {
                error_ = arg + " 后面缺少参数";
                return;
            }
            options_.emplace_back(arg, args[++i]);
        } else if (arg.size() > 1 && arg.rfind("--", 0) == 0) {
            error_ = "未知选项: " + arg;
            return;
        } else {
            positional_.push_back(arg);
        }
    }
}

bool LibraryArgs::flag(std::string_view name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::optional<std::string> LibraryArgs::option(std::string_view name) const {
    for (const auto& [key, value] : options_)
        if (key == name) return value;
    return std::nullopt;
}

Result<std::string> readSourceText(std::string_view path) {
    if (path == "-") {
        const std::string bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        return storedTextFromSource(decodeText(bytes, TextEncoding::DetectUtf8));
    }
    Result<std::string> text = readTextFile(path, TextEncoding::DetectUtf8);
    if (!text) return text.error();
    return storedTextFromSource(*text);
}

std::string fileNameOf(std::string_view path) {
    const std::string last = GetLastPart(path);
    return last.empty() ? std::string(path) : last;
}

int exitStatusFor(LibraryOutcome outcome, CliContext& ctx, std::string_view unchangedReason, bool unchangedIsError) {
    switch (outcome) {
        case LibraryOutcome::Done: return kExitOk;
        case LibraryOutcome::Unchanged:
            if (!unchangedIsError) {
                ctx.frontend.setStatus(unchangedReason, StatusTone::Done);
                return kExitOk;
            }
            return failWith(ctx, unchangedReason);
        case LibraryOutcome::Declined: return failWith(ctx, "没有更改(回答了否)");
        case LibraryOutcome::Failed: return kExitFailed;
    }
    return kExitFailed;
}

int failWith(CliContext& ctx, std::string_view message) {
    ctx.frontend.showMessage(MessageIcon::Critical, message);
    return kExitFailed;
}

void printText(std::string_view text) { std::cout << text << std::flush; }

}  // namespace velmo::cli
