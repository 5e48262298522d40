#include "handoff/helper_wait.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/process_list.h"

namespace velmo {
namespace {

constexpr auto kStep = std::chrono::milliseconds(300);
// The process list is looked at this often within a step, so the wait ends soon after the helper.
constexpr auto kLook = std::chrono::milliseconds(50);

// Sleeps one step, or less when no helper runs any more.
void waitOneStep(const std::function<bool()>& helpersRunning) {
    const auto end = std::chrono::steady_clock::now() + kStep;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(kLook);
        if (!helpersRunning()) return;
    }
}

}  // namespace

HelperWaitOutcome waitForHelpers(const std::function<bool()>& helpersRunning, int startedPid, Frontend& frontend) {
    int d = 1;
    while (helpersRunning()) {
        if (d > 15) d = 1;
        waitOneStep(helpersRunning);
        ++d;
        const std::string dots(static_cast<std::size_t>(d), '.');
        if (!frontend.keepResponsive()) {
            endHelper(startedPid);
            return HelperWaitOutcome::Cancelled;
        }
        frontend.setStatus(dots + " 转换中,请稍侯 " + dots, StatusTone::Working);
    }
    return HelperWaitOutcome::Ended;
}

bool helperSessionRuns(int helperPid) {
    return !sessionMembers(helperPid).empty();
}

void endHelper(int pid) {
    if (pid <= 0 || !processRuns(pid)) return;
    const std::vector<int> session = sessionMembers(pid);
    const bool ledSession = std::find(session.begin(), session.end(), pid) != session.end();
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 60 && processRuns(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (processRuns(pid)) ::kill(pid, SIGKILL);
    if (!ledSession) return;
    // A helper killed before it could end its programs leaves them behind; they go with it. A killed
    // process takes a moment to go, and the cancel is over only when nothing of the hand-off runs.
    for (int i = 0; i < 60; ++i) {
        const std::vector<int> left = sessionMembers(pid);
        if (left.empty()) return;
        for (int member : left) ::kill(member, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace velmo
