// The web-page helpers: quibht and quibhtxp read pages by the first method (streamed, for large
// files), quibhtsin by the second (parsed whole). Each listed page becomes its page name (the base
// name, made unique as a run makes it) + ".txt" in the result folder below the save folder.
#include <iostream>

#include "engine/conversion_request.h"
#include "engine/run_files.h"
#include "handoff/handoff_files.h"
#include "helper_run.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "webtext/page_to_text.h"

int main() {
    using namespace velmo;
    helper::endWorkOnTermination();
    const std::optional<HandOffJob> job = takeHandOffJob(helper::programFolder());
    if (!job) return 0;
    const std::string resultFolder = resultFolderOf(job->target);
    ignoreFailure(createFolders(resultFolder));
    const PageTextMethod method = VELMO_WEB_METHOD == 1 ? PageTextMethod::Streamed : PageTextMethod::Parsed;
    int failures = 0;
    std::vector<std::string> renamed;
    const RunFiles pages = helperPageNames(job->documents, &renamed);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& listed = job->documents[i];
        if (Status s = writePageText(listed, resultFolder + pages[i].base + ".txt", method); !s) {
            std::cerr << listed << ": " << s.error().message << '\n';
            ++failures;
        }
    }
    for (const std::string& r : renamed) std::cerr << r << '\n';
    helper::openFolder(resultFolder);
    return failures == 0 ? 0 : 1;
}
