#pragma once
// Starting programs. Always with an argument vector, never through a shell, so blanks, quotes and
// other characters in paths are only ever text.

#include <string>
#include <vector>

#include "common/result.h"

namespace velmo {

// Starts the program (found on PATH when the name has no "/") and does not wait for it; it reads from
// /dev/null and is reaped in the background, so it leaves no zombie behind. extraEnvironment entries
// ("NAME=value") are added to, or replace, this process's environment. Returns the process id.
Result<int> startProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

// startProgram when the caller has no use for the process id.
Status startDetached(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

struct ProcessResult {
    int exitCode = -1;  // 128 + signal number when a signal ended it
};

struct RunOptions {
    std::string outputFile;     // receives standard output and standard error; empty: this process's
    std::string workingFolder;  // the program's current folder; empty: this process's
};

// Starts the program and waits for it to end.
Result<ProcessResult> runAndWait(const std::vector<std::string>& argv, const RunOptions& options = {});

// True when a program of that name can be found on PATH (or the path names an executable file).
bool programExists(const std::string& name);

}  // namespace velmo
