#pragma once
// Starting programs. Always with an argument vector, never through a shell, so blanks, quotes and
// other characters in paths are only ever text.

#include <string>
#include <vector>

#include "common/result.h"

namespace velmo {

// Starts the program (found on PATH when the name has no "/") and does not wait for it. The program
// is detached: it outlives this process and leaves no zombie behind.
Status startDetached(const std::vector<std::string>& argv);

struct ProcessResult {
    int exitCode = -1;  // 128 + signal number when a signal ended it
};

// Starts the program and waits for it to end. Its output goes where this process's output goes
// unless outputFile is given, which then receives both standard output and standard error.
Result<ProcessResult> runAndWait(const std::vector<std::string>& argv, const std::string& outputFile = {});

// True when a program of that name can be found on PATH (or the path names an executable file).
bool programExists(const std::string& name);

}  // namespace velmo
