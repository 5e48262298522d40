#pragma once
// The sub-commands of velmo-cli, one function each.

#include "cli_context.h"

namespace velmo::cli {

int runSettingsCommand(CliContext& ctx);
int runConvertCommand(CliContext& ctx);
int runEncodeCommand(CliContext& ctx);
int runTemplateCommand(CliContext& ctx);
int runCssCommand(CliContext& ctx);
int runEffectCommand(CliContext& ctx);

}  // namespace velmo::cli
