#pragma once
// One conversion run of the text, image or Flash type.

#include <string>
#include <vector>

#include "engine/conversion_request.h"
#include "frontend.h"
#include "platform/desktop.h"
#include "settings/program_folder.h"

namespace velmo {

enum class RunOutcome {
    Completed,        // every page step ran; skipped steps (style-sheet mode) are listed in the report
    NothingSelected,  // no file was given; the user was told
    Failed,           // the run stopped at an error; the user was told
    Busy,             // another run is in progress; the user was told
};

struct RunReport {
    RunOutcome outcome = RunOutcome::Failed;
    std::string indexPage;             // the index page's path when it was written
    std::vector<std::string> skipped;  // steps style-sheet mode passed over, each with its reason
};

// Converts the request's files into pages in the result folder (which the caller has created and
// emptied), writes the index page and opens it through the desktop, unless the e-book marker exists
// (then the marker is removed and nothing is opened). Progress and messages go through the front end.
// Only one run at a time: a second one while a run is in progress is refused.
RunReport Txt2Html(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend,
                   Desktop& desktop);

}  // namespace velmo
