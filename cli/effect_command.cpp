// velmo-cli effect list [CATEGORY] | show CATEGORY NAME | import CATEGORY FILE [NAME] |
//   save CATEGORY NAME [FILE|-] | rename CATEGORY OLD NEW | delete CATEGORY NAME |
//   preview CATEGORY NAME | add-category NAME | delete-category NAME
// The page-effect snippets of code/<category>/.
#include <iostream>

#include "cli_commands.h"
#include "library/effect_library.h"
#include "library/template_text.h"
#include "library_cli.h"
#include "paths/file_ops.h"
#include "plain_items_cli.h"

namespace velmo::cli {
namespace {

constexpr const char* kUsage =
    "用法: velmo-cli effect [--yes] list [CATEGORY] | show CATEGORY NAME | import CATEGORY FILE [NAME] |\n"
    "      save CATEGORY NAME [FILE|-] | rename CATEGORY OLD NEW | delete CATEGORY NAME |\n"
    "      preview CATEGORY NAME | add-category NAME | delete-category NAME";

int listAll(const EffectLibrary& library) {
    for (const std::string& category : library.categories())
        for (const std::string& name : library.snippets(category).names()) std::cout << category << '/' << name << '\n';
    return kExitOk;
}

}  // namespace

int runEffectCommand(CliContext& ctx) {
    const std::optional<ParsedOptions> parsed = parseLibraryArgs(ctx, {}, {}, kUsage);
    if (!parsed) return kExitUsage;
    const ParsedOptions& args = *parsed;
    const EffectLibrary library(ctx.folder);
    const std::string action = positionalAt(args, 0);
    const std::size_t count = args.operands.size();

    if (action == "list" && count == 1) return listAll(library);
    if (action == "add-category" && count == 2)
        return exitStatusFor(library.addCategory(positionalAt(args, 1), ctx.frontend), ctx, "类别名称为空", true);
    if (action == "delete-category" && count == 2) {
        const int status = exitStatusFor(library.removeCategory(positionalAt(args, 1), ctx.frontend), ctx, {}, true);
        if (status == kExitOk && FolderExists(library.root() + "/" + positionalAt(args, 1)))
            ctx.frontend.showMessage(MessageIcon::Exclamation,
                                     "类别中还有其他文件夹, 类别文件夹保留: " + positionalAt(args, 1));
        return status;
    }
    if (count < 2) return printUsageError(kUsage);

    const std::string category = positionalAt(args, 1);
    if (!library.hasCategory(category)) return failWith(ctx, "找不到特效类别: " + category);
    const PlainItemFolder snippets = library.snippets(category);
    if (action == "list" && count == 2) {
        for (const std::string& name : snippets.names()) std::cout << name << '\n';
        return kExitOk;
    }
    if (action == "preview" && count == 3) {
        if (!snippets.exists(positionalAt(args, 2))) return failWith(ctx, "找不到特效: " + positionalAt(args, 2));
        Result<std::string> page =
            library.preview(category, storedTextFromSource(snippets.load(positionalAt(args, 2))));
        if (!page) return failWith(ctx, page.error().message);
        std::cout << *page << '\n';
        return kExitOk;
    }
    const std::vector<std::string> operands(args.operands.begin() + 2, args.operands.end());
    if (const int status = runPlainItemAction(ctx, snippets, action, operands); status >= 0) return status;
    return printUsageError(kUsage);
}

}  // namespace velmo::cli
