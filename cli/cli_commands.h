#pragma once
// The sub-commands of velmo-cli, one function each.

#include "cli_context.h"

namespace velmo::cli {

int runSettingsCommand(CliContext& ctx);
int runConvertCommand(CliContext& ctx);
int runEncodeCommand(CliContext& ctx);
int runEbookCommand(CliContext& ctx);
int runMakeEbookCommand(CliContext& ctx);
int runDecompileCommand(CliContext& ctx);
int runTemplateCommand(CliContext& ctx);
int runCssCommand(CliContext& ctx);
int runEffectCommand(CliContext& ctx);

// The toolbox.
int runSqueezeCommand(CliContext& ctx);
int runReplaceCommand(CliContext& ctx);
int runSplitCommand(CliContext& ctx);
int runJoinCommand(CliContext& ctx);
int runEncryptCommand(CliContext& ctx);
int runDecryptCommand(CliContext& ctx);
int runToTraditionalCommand(CliContext& ctx);
int runToSimplifiedCommand(CliContext& ctx);
int runColourCommand(CliContext& ctx);
int runMergeDocsCommand(CliContext& ctx);

}  // namespace velmo::cli
