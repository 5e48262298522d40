#pragma once
// The process list, as the kernel shows it in /proc.

#include <string>
#include <vector>

namespace velmo {

struct RunningProcess {
    int pid = 0;
    std::string name;  // the kernel's command name: the program's file name, cut to 15 bytes
    int session = 0;   // the session it belongs to: the process id of the session's first leader
};

// Every process running now. Zombies (ended, not yet reaped) are left out: they run nothing. Empty
// when the list cannot be read.
std::vector<RunningProcess> runningProcesses();

// The running process with that id, if it runs now.
bool processRuns(int pid);

// The running processes of the session: the leader (whose process id the session carries) and
// every process started in it since, also after the leader has ended. A program that starts a
// session of its own leaves it.
std::vector<int> sessionMembers(int session);

}  // namespace velmo
