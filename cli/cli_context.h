#pragma once

#include <string>
#include <vector>

#include "cli_frontend.h"
#include "settings/program_folder.h"

namespace velmo::cli {

// What every command gets: the prepared program folder, the front end and its own arguments.
struct CliContext {
    ProgramFolder folder;
    CliFrontend& frontend;
    std::vector<std::string> args;
};

// Exit codes of velmo-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the operation ran and failed
inline constexpr int kExitUsage = 2;   // bad command line; nothing was done

int printUsageError(const std::string& message);

}  // namespace velmo::cli
