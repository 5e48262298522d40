#pragma once
// velmo-cli run in a folder of its own: its program folder, its home (and so its LibreOffice profile).

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace velmo::test {

class CliSandbox {
public:
    ProgramRun cli(const std::vector<std::string>& args) const { return runProgram(VELMO_CLI, args, environment()); }
    ProgramRun cli(const std::vector<std::string>& args, const RunLimits& limits) const {
        return runLimited(VELMO_CLI, args, environment(), limits);
    }
    std::vector<std::string> environment() const {
        return {"VELMO_HOME=" + (dir / "home"), "HOME=" + dir.path(), "XDG_CACHE_HOME="};
    }
    // A fixture copied in, so nothing is ever written beside the originals.
    std::string fixture(const std::string& relative, const std::string& as = {}) const {
        return dir.write("in/" + (as.empty() ? relative.substr(relative.rfind('/') + 1) : as),
                         TempFolder::readFile(std::string(VELMO_FIXTURES_DIR) + "/" + relative));
    }
    TempFolder dir;
};

}  // namespace velmo::test
