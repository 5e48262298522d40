#pragma once
// Runs a program of the build with an argument vector and its own environment additions, and
// collects its exit status and output.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace velmo::test {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    bool timedOut = false;  // runLimited ended it
};

inline std::string slurp(int fd) {
    std::string data;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, static_cast<std::size_t>(got));
    return data;
}

// The environment of the test with the entries added (or replaced).
inline std::vector<std::string> environmentWith(const std::vector<std::string>& env) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& add : env)
            if (entry.substr(0, entry.find('=') + 1) == add.substr(0, add.find('=') + 1)) replaced = true;
        if (!replaced) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    return envStrings;
}

struct RunLimits {
    // Every file the program (and what it starts) writes stops growing at this size: a write past it
    // fails with EFBIG, as on a full disk, since SIGXFSZ is ignored. 0: no limit.
    rlim_t fileSizeBytes = 0;
    // Ended with SIGKILL after this long (a program that hangs). 0: no limit.
    std::chrono::milliseconds timeout{0};
    // Memory it may take (a program that reads without end fails instead of taking the machine's). 0: no limit.
    rlim_t addressSpaceBytes = 0;
};

// Runs the program in a child whose limits are set between fork and exec, with the input on its
// standard input. env: "NAME=value" entries added to (or replacing in) the test's own environment.
inline ProgramRun runLimited(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& env, const RunLimits& limits, const std::string& input = {}) {
    std::vector<std::string> envStrings = environmentWith(env);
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
    const int in = fileno(inFile);
    ProgramRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(in, 0);
        ::dup2(fileno(outFile), 1);
        ::dup2(fileno(errFile), 2);
        ::signal(SIGXFSZ, SIG_IGN);
        if (limits.fileSizeBytes > 0) {
            const rlimit size{limits.fileSizeBytes, limits.fileSizeBytes};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        if (limits.addressSpaceBytes > 0) {
            const rlimit memory{limits.addressSpaceBytes, limits.addressSpaceBytes};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid > 0) {
        int status = 0;
        if (limits.timeout.count() == 0) {
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        } else {
            const auto end = std::chrono::steady_clock::now() + limits.timeout;
            while (::waitpid(pid, &status, WNOHANG) != pid) {
                if (std::chrono::steady_clock::now() >= end) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    run.timedOut = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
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

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& env = {}, const std::string& input = {}) {
    return runLimited(program, args, env, {}, input);
}

}  // namespace velmo::test
