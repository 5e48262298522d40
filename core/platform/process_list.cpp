#include "platform/process_list.h"

#include <dirent.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace velmo {
namespace {

// /proc/PID/stat is "PID (NAME) STATE PPID PGRP SESSION ...". The name may itself hold blanks and ")",
// so it ends at the last ")".
std::optional<RunningProcess> readProcess(const std::string& pidText) {
    std::ifstream in("/proc/" + pidText + "/stat");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string stat = buffer.str();
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close + 2 >= stat.size())
        return std::nullopt;
    const char state = stat[close + 2];
    if (state == 'Z' || state == 'X') return std::nullopt;
    std::istringstream rest(stat.substr(close + 3));
    int parent = 0, group = 0, session = 0;
    rest >> parent >> group >> session;
    return RunningProcess{std::stoi(pidText), stat.substr(open + 1, close - open - 1), session};
}

bool isNumber(const char* text) {
    if (*text == '\0') return false;
    for (; *text; ++text)
        if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    return true;
}

}  // namespace

std::vector<RunningProcess> runningProcesses() {
    std::vector<RunningProcess> list;
    DIR* proc = ::opendir("/proc");
    if (!proc) return list;
    while (const dirent* entry = ::readdir(proc)) {
        if (!isNumber(entry->d_name)) continue;
        // A process that ends between the listing and the read is simply not there any more.
        if (std::optional<RunningProcess> p = readProcess(entry->d_name)) list.push_back(std::move(*p));
    }
    ::closedir(proc);
    return list;
}

bool processRuns(int pid) { return pid > 0 && readProcess(std::to_string(pid)).has_value(); }

namespace {

// The last process id handed out; changes whenever a process is started. nullopt where it cannot be read.
std::optional<long> lastProcessId() {
    std::ifstream in("/proc/sys/kernel/ns_last_pid");
    long id = 0;
    if (!(in >> id)) return std::nullopt;
    return id;
}

}  // namespace

std::vector<int> sessionMembers(int session) {
    std::vector<int> members;
    if (session <= 0) return members;
    // A listing of /proc is taken in batches: a process started after its batch was read is not in it.
    // Should its parent end before the parent's own entry is read, the listing holds neither, and a
    // session that goes on would look ended. So a listing that finds nobody counts only when no process
    // was started while it was taken; else it is taken again (a few times only, for a machine that never
    // stops starting programs, or one that does not tell the last process id).
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<long> before = lastProcessId();
        for (const RunningProcess& p : runningProcesses())
            if (p.session == session) members.push_back(p.pid);
        if (!members.empty()) return members;
        const std::optional<long> after = lastProcessId();
        if (before && after && *before == *after) return members;
    }
    return members;
}

}  // namespace velmo
