#pragma once
// Starting programs. Always with an argument vector, never through a shell, so blanks, quotes and
// other characters in paths are only ever text.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"

namespace velmo {

// Starts the program (found on PATH when the name has no "/") and does not wait for it; it reads from
// /dev/null and is reaped in the background, so it leaves no zombie behind. extraEnvironment entries
// ("NAME=value") are added to, or replace, this process's environment. Returns the process id.
Result<int> startProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

// startProgram, with the program leading a session of its own: what it starts, and what those start,
// stay in that session (sessionMembers) after the program has ended, and only they do. Returns the
// process id, which is also the session's.
Result<int> startSessionLeader(const std::vector<std::string>& argv,
                               const std::vector<std::string>& extraEnvironment = {});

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

struct WatchedRun {
    ProcessResult result;
    bool stopped = false;  // keepWaiting said stop and the program was ended
};

// Starts the program in a process group of its own and waits for it, asking keepWaiting at least every
// interval. When keepWaiting returns false the whole group (the program and every program it started)
// is killed and the wait ends. Only one watched run goes on at a time in a process.
Result<WatchedRun> runWatched(const std::vector<std::string>& argv, const std::function<bool()>& keepWaiting,
                              std::chrono::milliseconds interval, const RunOptions& options = {});

// Kills the process group of the watched run going on now, if any. Async-signal-safe: a program ends
// its watched run from its termination signal handler, so what it started does not outlive it.
void killWatchedRunNow() noexcept;

// True when a program of that name can be found on PATH (or the path names an executable file).
bool programExists(const std::string& name);

}  // namespace velmo
