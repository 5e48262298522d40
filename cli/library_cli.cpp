#include "library_cli.h"

#include <iostream>
#include <iterator>

#include "library/template_text.h"
#include "paths/path_names.h"
#include "text/text_files.h"

namespace velmo::cli {

std::optional<ParsedOptions> parseLibraryArgs(CliContext& ctx, const std::set<std::string_view>& valueOptions,
                                              std::set<std::string_view> flagOptions, const char* usage) {
    flagOptions.insert("--yes");
    Result<ParsedOptions> parsed = parseOptions(ctx.args, valueOptions, flagOptions);
    if (!parsed) {
        printUsageError(parsed.error().message + "\n" + usage);
        return std::nullopt;
    }
    ctx.frontend.setAssumeYes(parsed->has("--yes"));
    return std::move(*parsed);
}

std::string positionalAt(const ParsedOptions& args, std::size_t index) {
    return index < args.operands.size() ? args.operands[index] : std::string();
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
        case LibraryOutcome::Done:
            return kExitOk;
        case LibraryOutcome::Unchanged:
            if (!unchangedIsError) {
                ctx.frontend.setStatus(unchangedReason, StatusTone::Done);
                return kExitOk;
            }
            return failWith(ctx, unchangedReason);
        case LibraryOutcome::Declined:
            return failWith(ctx, "没有更改(回答了否)");
        case LibraryOutcome::Failed:
            return kExitFailed;
    }
    return kExitFailed;
}

int failWith(CliContext& ctx, std::string_view message) {
    ctx.frontend.showMessage(MessageIcon::Critical, message);
    return kExitFailed;
}

void printText(std::string_view text) {
    std::cout << text << std::flush;
}

}  // namespace velmo::cli
