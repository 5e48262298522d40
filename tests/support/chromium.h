#pragma once
// Headless Chromium for tests that look at pages the way a browser does.

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace velmo::test {

// The DOM of the page after its scripts have run (up to a few seconds of virtual time).
inline ProgramRun chromiumDumpDom(const std::string& url, const std::vector<std::string>& extraArgs = {}) {
    TempFolder profile;
    std::vector<std::string> args = {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                     "--user-data-dir=" + profile.path(), "--virtual-time-budget=5000"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.push_back("--dump-dom");
    args.push_back(url);
    return runProgram("/usr/bin/chromium", args);
}

}  // namespace velmo::test
