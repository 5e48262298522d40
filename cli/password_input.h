#pragma once
// Passwords on the command line are never arguments (they would show in the process list).

#include <string>

#include "common/result.h"

namespace velmo::cli {

struct PasswordEntry {
    std::string password;
    std::string confirmation;
};

// One line of standard input, used as both entries.
Result<PasswordEntry> readPasswordFromStdin();

// Asked twice on the terminal, without echo.
Result<PasswordEntry> askPasswordOnTerminal();

}  // namespace velmo::cli
