#include "handoff/helper_wait.h"

#include <signal.h>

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

void endHelper(int pid) {
    if (pid <= 0 || !processRuns(pid)) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 60 && processRuns(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (processRuns(pid)) ::kill(pid, SIGKILL);
}

}  // namespace velmo
