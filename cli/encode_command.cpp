// velmo-cli encode --key KEY [--yes] SRC DST   scrambles (or unscrambles) SRC into DST, keeping SRC
#include "arg_parser.h"
#include "cli_commands.h"
#include "library/encoded_file.h"

namespace velmo::cli {

int runEncodeCommand(CliContext& ctx) {
    ArgParser args;
    args.option("key").flag("yes");
    if (!args.parse(ctx.args) || !args.value("key") || args.positional().size() != 2)
        return printUsageError((args.error().empty() ? "" : args.error() + "\n") +
                               "用法: velmo-cli encode --key KEY [--yes] SRC DST");
    ctx.frontend.setAssumeYes(args.has("yes"));
    const EncodeOutcome outcome =
        EncodeFile(args.positional()[0], *args.value("key"), args.positional()[1], true, ctx.frontend);
    return outcome == EncodeOutcome::Done ? kExitOk : kExitFailed;
}

}  // namespace velmo::cli
