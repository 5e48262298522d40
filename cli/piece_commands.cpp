// velmo-cli split --size KB --save DIR [--delete-source] FILE...
// velmo-cli join --save DIR PIECE...
#include "batch_options.h"
#include "cli_commands.h"
#include "toolbox/file_joiner.h"
#include "toolbox/file_splitter.h"

namespace velmo::cli {

int runSplitCommand(CliContext& ctx) {
    Result<ParsedOptions> options = parseOptions(ctx.args, {"--save", "--size"}, {"--delete-source"});
    if (!options) return printUsageError(options.error().message);
    if (!options->value("--size")) return printUsageError("split 需要 --size 每份的大小(K)");
    Result<BatchArguments> arguments = batchArguments(*options);
    if (!arguments) return printUsageError(arguments.error().message);
    SplitBatch batch{arguments->files, arguments->saveFolder, *options->value("--size"),
                     !options->has("--delete-source")};
    return finishBatch(runSplitBatch(batch, ctx.frontend));
}

int runJoinCommand(CliContext& ctx) {
    Result<ParsedOptions> options = parseOptions(ctx.args, {"--save"}, {});
    if (!options) return printUsageError(options.error().message);
    Result<BatchArguments> arguments = batchArguments(*options);
    if (!arguments) return printUsageError(arguments.error().message);
    return finishBatch(runJoinBatch(JoinBatch{arguments->files, arguments->saveFolder}, ctx.frontend));
}

}  // namespace velmo::cli
