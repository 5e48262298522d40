// The web-page helpers: quibht and quibhtxp read pages by the first method (streamed, for large
// files), quibhtsin by the second (parsed whole). Each listed page becomes base name + ".txt" in the
// result folder below the save folder.
#include <iostream>

#include "engine/conversion_request.h"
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
    for (const std::string& listed : job->documents) {
        const std::string textFile = resultFolder + GetBaseName(trimSpaces(listed)).value_or(std::string()) + ".txt";
        if (Status s = writePageText(listed, textFile, method); !s) {
            std::cerr << listed << ": " << s.error().message << '\n';
            ++failures;
        }
    }
    helper::openFolder(resultFolder);
    return failures == 0 ? 0 : 1;
}
