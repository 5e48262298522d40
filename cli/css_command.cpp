// velmo-cli css list | show NAME | import FILE [NAME] | save NAME [FILE|-] | rename OLD NEW |
//   delete NAME | preview NAME
// The style sheets of css/; a name is used as typed, no extension added.
#include <iostream>

#include "cli_commands.h"
#include "library/style_sheet_library.h"
#include "library/template_text.h"
#include "library_cli.h"
#include "plain_items_cli.h"

namespace velmo::cli {
namespace {

constexpr const char* kUsage =
    "用法: velmo-cli css [--yes] list | show NAME | import FILE [NAME] | save NAME [FILE|-] | rename OLD NEW |\n"
    "      delete NAME | preview NAME";

}  // namespace

int runCssCommand(CliContext& ctx) {
    const std::optional<ParsedOptions> parsed = parseLibraryArgs(ctx, {}, {}, kUsage);
    if (!parsed) return kExitUsage;
    const ParsedOptions& args = *parsed;
    const StyleSheetLibrary library(ctx.folder);
    const std::string action = positionalAt(args, 0);
    const std::size_t count = args.operands.size();

    if (action == "list" && count == 1) {
        for (const std::string& name : library.names()) std::cout << name << '\n';
        return kExitOk;
    }
    if (action == "preview" && count == 2) {
        if (!library.exists(positionalAt(args, 1))) return failWith(ctx, "找不到样式表: " + positionalAt(args, 1));
        Result<std::string> page = library.preview(storedTextFromSource(library.load(positionalAt(args, 1))));
        if (!page) return failWith(ctx, page.error().message);
        std::cout << *page << '\n';
        return kExitOk;
    }
    const std::vector<std::string> operands(args.operands.begin() + (count > 0 ? 1 : 0), args.operands.end());
    if (const int status = runPlainItemAction(ctx, library, action, operands); status >= 0) return status;
    return printUsageError(kUsage);
}

}  // namespace velmo::cli
