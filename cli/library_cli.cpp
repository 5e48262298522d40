#include "library_cli.h"

#include <iostream>
#include <iterator>

#include "library/template_text.h"
#include "paths/path_names.h"
#include "text/text_files.h"

namespace velmo::cli {

std::optional<ArgParser> parseLibraryArgs(CliContext& ctx, ArgParser parser, const char* usage) {
    parser.flag("yes");
    if (!parser.parse(ctx.args)) {
        printUsageError(parser.error() + "\n" + usage);
        return std::nullopt;
    }
    ctx.frontend.setAssumeYes(parser.has("yes"));
    return parser;
}

std::string positionalAt(const ArgParser& args, std::size_t index) {
    return index < args.positional().size() ? args.positional()[index] : std::string();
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
