#pragma once
// Starting another program of the system without waiting for it.

#include <string>
#include <vector>

#include "common/result.h"

namespace velmo {

// Starts the program with the argument vector (never through a shell, so blanks and quotes in paths
// are safe) and returns at once. extraEnvironment entries ("NAME=value") are added to, or replace,
// this process's environment. The program reads from /dev/null and shares this process's output.
// It is reaped in the background, so it leaves no zombie behind. Fails when the program cannot be
// started, for instance when it is missing or not executable.
Status startDetachedProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extraEnvironment = {});

}  // namespace velmo
