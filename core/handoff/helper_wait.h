#pragma once
// Waiting for helper programs, with the moving dots of the status line.

#include <functional>

#include "frontend.h"

namespace velmo {

enum class HelperWaitOutcome { Ended, Cancelled };

// Waits while helpersRunning() says a helper runs, setting the status line every 300 ms to
// D + " 转换中,请稍侯 " + D, with D growing from 2 to 16 dots and starting again. When the front end
// reports that the user cancelled, the helper this program started (startedPid; 0 for none) is ended,
// and with it the programs it started, and the wait ends.
HelperWaitOutcome waitForHelpers(const std::function<bool()>& helpersRunning, int startedPid, Frontend& frontend);

// Whether the helper started as a session leader (startSessionLeader), or any program it started, still
// runs. Helpers of the same name that other hand-offs started are none of this hand-off's business.
bool helperSessionRuns(int helperPid);

// Asks the helper to end (it ends what it started), and kills it when it has not ended within a few
// seconds. When it led a session, whatever is left of that session is killed too.
void endHelper(int pid);

}  // namespace velmo
