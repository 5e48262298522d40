#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "common/error.h"
#include "text/strings.h"

extern char** environ;

namespace velmo {
namespace {

std::vector<char*> argvPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The process group of the watched run going on now; 0 when there is none. Read by a signal handler.
std::atomic<pid_t> watchedGroup{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

// A descriptor that becomes readable when the process ends, so the wait wakes at once; -1 where the
// kernel has none (the wait then sleeps its interval).
int processDescriptor(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

Result<int> spawnReaped(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                        bool newSession) {
    if (argv.empty()) return makeError("no program given");
    if (!programExists(argv[0])) return errorFromErrno(ENOENT, argv[0]);
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : extraEnvironment) replaced = replaced || nameOf(extra) == nameOf(entry);
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp = argvPointers(environment);
    std::vector<char*> args = argvPointers(argv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (newSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return errorFromErrno(failed, argv[0]);
    std::thread([pid] { waitFor(pid); }).detach();
    return static_cast<int>(pid);
}

}  // namespace

Result<int> startProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
    return spawnReaped(argv, extraEnvironment, false);
}

Result<int> startSessionLeader(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
    return spawnReaped(argv, extraEnvironment, true);
}

Status startDetached(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
    Result<int> started = startProgram(argv, extraEnvironment);
    if (!started) return started.error();
    return {};
}

Result<ProcessResult> runAndWait(const std::vector<std::string>& argv, const RunOptions& options) {
    if (argv.empty()) return makeError("no program given");
    std::vector<char*> args = argvPointers(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return errorFromErrno(rc, argv[0]);
    return ProcessResult{waitFor(pid)};
}

Result<WatchedRun> runWatched(const std::vector<std::string>& argv, const std::function<bool()>& keepWaiting,
                              std::chrono::milliseconds interval, const RunOptions& options) {
    if (argv.empty()) return makeError("no program given");
    std::vector<char*> args = argvPointers(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) return errorFromErrno(rc, argv[0]);
    watchedGroup = pid;

    WatchedRun run;
    const int descriptor = processDescriptor(pid);
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            run.result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (ended < 0 && errno != EINTR) break;
        if (!keepWaiting()) {
            ::kill(-pid, SIGKILL);
            run.stopped = true;
            run.result.exitCode = waitFor(pid);
            break;
        }
        if (descriptor >= 0) {
            pollfd p{descriptor, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(interval.count()));
        } else {
            std::this_thread::sleep_for(interval);
        }
    }
    // Whatever the program left running in its group ends with it.
    ::kill(-pid, SIGKILL);
    watchedGroup = 0;
    if (descriptor >= 0) ::close(descriptor);
    return run;
}

void killWatchedRunNow() noexcept {
    if (const pid_t group = watchedGroup.load(); group > 0) ::kill(-group, SIGKILL);
}

bool programExists(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    for (const std::string& dir : splitAll(path ? path : "/usr/bin:/bin", ":")) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        struct stat st{};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace velmo
