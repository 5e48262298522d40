#pragma once
// MakeChm: a folder of finished pages becomes an HTML Help project and is compiled.

#include <string>
#include <vector>

#include "common/result.h"
#include "ebook/project_writer.h"
#include "platform/chm_compiler.h"
#include "settings/program_folder.h"

namespace velmo {

struct PageList {
    std::string folder;
    std::vector<std::string> names;
    std::vector<bool> selected;  // empty: every name counts
};

struct MakeChmResult {
    std::string book;  // folder + "VelmoResult.chm"; empty when no entry was accepted
    Status compiled;   // whether the compiler produced it; the first failure to write the project when not
};

// The main program takes the selected names (ProjectWriter::MakeChm); the helper programs take every
// name (HelperLater / Helper2000). The notice pages staged in res/temp are moved into the folder.
MakeChmResult MakeChm(const ProgramFolder& folder, const PageList& pages, ProjectWriter writer, ChmCompiler& compiler);

}  // namespace velmo
