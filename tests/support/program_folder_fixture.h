#pragma once
// A program folder filled from the build's runtime tree, inside a test's own temporary folder.

#include <gtest/gtest.h>

#include "settings/program_folder.h"
#include "support/temp_folder.h"

namespace velmo::test {

inline ProgramFolder preparedProgramFolder(const TempFolder& dir, const std::string& name = "home") {
    ProgramFolder folder(dir / name, VELMO_RUNTIME_DIR);
    const Status ready = prepareProgramFolder(folder);
    EXPECT_TRUE(ready.ok()) << (ready.ok() ? "" : ready.error().message);
    return folder;
}

}  // namespace velmo::test
