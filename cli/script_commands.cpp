// velmo-cli s2t --save DIR FILE...   simplified to traditional
// velmo-cli t2s --save DIR FILE...   traditional to simplified
#include "batch_options.h"
#include "cli_commands.h"
#include "toolbox/chinese_script.h"

namespace velmo::cli {
namespace {

int runScriptCommand(CliContext& ctx, ScriptDirection direction) {
    Result<ParsedOptions> options = parseOptions(ctx.args, {"--save"}, {});
    if (!options) return printUsageError(options.error().message);
    Result<BatchArguments> arguments = batchArguments(*options);
    if (!arguments) return printUsageError(arguments.error().message);
    return finishBatch(runScriptBatch(ScriptBatch{arguments->files, arguments->saveFolder, direction}, ctx.frontend));
}

}  // namespace

int runToTraditionalCommand(CliContext& ctx) {
    return runScriptCommand(ctx, ScriptDirection::ToTraditional);
}
int runToSimplifiedCommand(CliContext& ctx) {
    return runScriptCommand(ctx, ScriptDirection::ToSimplified);
}

}  // namespace velmo::cli
