// velmo-cli squeeze --save DIR [--backup] [--delete-source] FILE...
// velmo-cli replace --save DIR --find TEXT [--with TEXT] [--backup] [--delete-source] FILE...
#include "batch_options.h"
#include "cli_commands.h"
#include "toolbox/page_tools.h"

namespace velmo::cli {
namespace {

int runPageCommand(CliContext& ctx, bool replace) {
    std::set<std::string_view> valueOptions = {"--save"};
    if (replace) valueOptions.insert({"--find", "--with"});
    Result<ParsedOptions> options = parseOptions(ctx.args, valueOptions, {"--backup", "--delete-source"});
    if (!options) return printUsageError(options.error().message);
    if (replace && !options->value("--find")) return printUsageError("replace 需要 --find 要替换的文本");
    Result<BatchArguments> arguments = batchArguments(*options);
    if (!arguments) return printUsageError(arguments.error().message);

    // On the command line a source stays and no .BAK is made unless asked for.
    PageBatch batch{arguments->files, arguments->saveFolder, !options->has("--delete-source"),
                    options->has("--backup")};
    if (!replace) return finishBatch(runSqueezeBatch(batch, ctx.frontend));
    return finishBatch(
        runReplaceBatch(batch, *options->value("--find"), options->value("--with").value_or(""), ctx.frontend));
}

}  // namespace

int runSqueezeCommand(CliContext& ctx) {
    return runPageCommand(ctx, false);
}
int runReplaceCommand(CliContext& ctx) {
    return runPageCommand(ctx, true);
}

}  // namespace velmo::cli
