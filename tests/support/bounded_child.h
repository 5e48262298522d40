#pragma once
// Runs a piece of work in a child process under limits it cannot lift: an address-space limit and a
// time limit. The test learns whether the child ended by itself, how long it took and how much memory
// it held at its peak. AddressSanitizer reserves terabytes of address space for itself, so under it
// the address-space limit is left off and the peak memory is what shows a runaway allocation.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define VELMO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMO_TEST_ASAN 1
#endif
#endif

namespace velmo::test {

struct ChildEnd {
    bool exited = false;  // false: killed by a signal (a crash, an abort, the time limit)
    int code = -1;        // exit status, or the signal
    double seconds = 0;
    std::uint64_t peakBytes = 0;
};

inline ChildEnd runBounded(const std::function<int()>& work, std::uint64_t addressSpace, unsigned seconds) {
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
#ifndef VELMO_TEST_ASAN
        const rlimit limit{addressSpace, addressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
#else
        (void)addressSpace;
#endif
        ::alarm(seconds);
        ::_exit(work());
    }
    ChildEnd end;
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return end;
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    end.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    return end;
}

}  // namespace velmo::test
