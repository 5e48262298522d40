// velmo-cli encode --key KEY [--yes] SRC DST   scrambles (or unscrambles) SRC into DST, keeping SRC
#include "batch_options.h"
#include "cli_commands.h"
#include "library/encoded_file.h"

namespace velmo::cli {

int runEncodeCommand(CliContext& ctx) {
    constexpr const char* kUsage = "用法: velmo-cli encode --key KEY [--yes] SRC DST";
    Result<ParsedOptions> args = parseOptions(ctx.args, {"--key"}, {"--yes"});
    if (!args) return printUsageError(args.error().message + "\n" + kUsage);
    if (!args->value("--key") || args->operands.size() != 2) return printUsageError(kUsage);
    ctx.frontend.setAssumeYes(args->has("--yes"));
    const EncodeOutcome outcome =
        EncodeFile(args->operands[0], *args->value("--key"), args->operands[1], true, ctx.frontend);
    return outcome == EncodeOutcome::Done ? kExitOk : kExitFailed;
}

}  // namespace velmo::cli
