#pragma once
// What a toolbox batch hands back to its front end besides the messages it has shown: which files it
// wrote, left out or failed on, so a window can refresh and the command line can set its exit status.

#include <string>
#include <string_view>
#include <vector>

#include "frontend.h"

namespace velmo {

struct FileFailure {
    std::string path;
    std::string message;
    bool shown = false;  // already shown through the front end
};

struct BatchReport {
    bool refused = false;              // the run did not start: a check of its settings failed (and was shown)
    bool cancelled = false;            // the user stopped the run; the files after that point were not touched
    std::vector<std::string> outputs;  // what the run wrote, one entry per file whose output is complete
    int skipped = 0;                   // left out by a rule of the tool or by the user's answer
    std::vector<FileFailure> failures;

    bool allWritten() const { return !refused && !cancelled && failures.empty(); }
};

// The lead-in of the system's error messages; the error's description follows it directly.
inline constexpr std::string_view kErrorLeadIn = "对不起,出错了.错误原因为:";

// How a batch that did not fully succeed ends: that it was cancelled, and how many and which files
// failed (the first ten by path). Empty when every file was written or skipped by a rule, the only
// case in which a tool may close with its success text.
std::string unfinishedSummary(const BatchReport& report);

// Shows the summary as a warning when there is one. True when it did: the caller's success text must
// not follow.
bool showUnfinishedSummary(const BatchReport& report, Frontend& frontend);

// The name of a file without its folder; a bare name is its own name.
std::string fileNameOf(std::string_view path);

}  // namespace velmo
