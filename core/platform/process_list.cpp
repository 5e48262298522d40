#include "platform/process_list.h"

#include <dirent.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace velmo {
namespace {

// /proc/PID/stat is "PID (NAME) STATE ...". The name may itself hold blanks and ")", so it ends at the
// last ")".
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
    return RunningProcess{std::stoi(pidText), stat.substr(open + 1, close - open - 1)};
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

}  // namespace velmo
