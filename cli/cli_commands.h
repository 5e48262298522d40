#pragma once
// The sub-commands of velmo-cli, one function each.

#include "cli_context.h"

namespace velmo::cli {

int runSettingsCommand(CliContext& ctx);

}  // namespace velmo::cli
