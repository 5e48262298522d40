#pragma once
// One conversion run of the text, image or Flash type.

#include <string>
#include <vector>

#include "engine/conversion_request.h"
#include "engine/save_folder_claim.h"
#include "frontend.h"
#include "platform/desktop.h"
#include "settings/program_folder.h"

namespace velmo {

enum class RunOutcome {
    Completed,        // every page and the index page were written
    Incomplete,       // the index page was written, but steps were passed over (listed in the report): the
                      // index page links only the pages written; the user was told
    NothingSelected,  // no file was given; the user was told
    Failed,           // the run stopped at an error; the user was told
    Busy,             // another run is in progress, in this program or in the same save folder; the user was told
};

struct RunReport {
    RunOutcome outcome = RunOutcome::Failed;
    std::string indexPage;             // the index page's path when it was written
    std::vector<std::string> skipped;  // steps passed over, each with its reason
    std::size_t pagesMissing = 0;      // pages of the run's files that were not written
};

// Claims the request's save folder, empties its result folder and converts the request's files into
// pages there. The index page is written last, atomically, and only when the run has come to its end:
// a result folder without one belongs to a run that was stopped. Then the index page is opened through
// the desktop, unless the e-book marker exists (then the marker is removed and nothing is opened).
// Progress and messages go through the front end. Only one run at a time: a second one while a run is
// in progress in this program, or in the same save folder anywhere, is refused and touches nothing.
RunReport Txt2Html(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend,
                   Desktop& desktop);

// The same run in a save folder the caller has claimed and whose result folder it has prepared: a step
// of an e-book build, which holds the folder from its first write to its last.
RunReport Txt2Html(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend, Desktop& desktop,
                   const SaveFolderClaim& claimed);

}  // namespace velmo
