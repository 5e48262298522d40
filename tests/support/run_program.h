#pragma once
// Runs a program of the build with an argument vector and its own environment additions, and
// collects its exit status and output.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace velmo::test {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(int fd) {
    std::string data;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, static_cast<std::size_t>(got));
    return data;
}

// How a run's child starts: posix_spawn, or fork and exec with a limit on the size of the files it may
// write (the limit's signal ignored, so a write past it fails with EFBIG as on a full disk). The limit
// holds for the files its output is collected in too: keep it above what the program prints.
struct RunLimits {
    long long fileSizeBytes = -1;  // -1: no limit
};

// env: "NAME=value" entries that are added to (or replace in) the test's own environment.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& env = {}, const std::string& input = {},
                             RunLimits limits = {}) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& add : env)
            if (entry.substr(0, entry.find('=') + 1) == add.substr(0, add.find('=') + 1)) replaced = true;
        if (!replaced) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Output goes to temporary files, so a chatty program can never block on a full pipe.
    FILE* outFile = std::tmpfile();
    FILE* errFile = std::tmpfile();
    FILE* inFile = std::tmpfile();
    std::fputs(input.c_str(), inFile);
    std::rewind(inFile);
    ProgramRun run;
    pid_t pid = -1;
    if (limits.fileSizeBytes < 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fileno(inFile), 0);
        posix_spawn_file_actions_adddup2(&actions, fileno(outFile), 1);
        posix_spawn_file_actions_adddup2(&actions, fileno(errFile), 2);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    } else {
        const rlimit limit{static_cast<rlim_t>(limits.fileSizeBytes), static_cast<rlim_t>(limits.fileSizeBytes)};
        pid = ::fork();
        if (pid == 0) {  // only async-signal-safe calls until exec
            ::dup2(fileno(inFile), 0);
            ::dup2(fileno(outFile), 1);
            ::dup2(fileno(errFile), 2);
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
    }
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::rewind(outFile);
    std::rewind(errFile);
    run.out = slurp(fileno(outFile));
    run.err = slurp(fileno(errFile));
    std::fclose(outFile);
    std::fclose(errFile);
    std::fclose(inFile);
    return run;
}

}  // namespace velmo::test
