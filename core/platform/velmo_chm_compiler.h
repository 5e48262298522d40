#pragma once
// Velmo's own HTML Help compiler: the project's files as they are on disk, plus the #SYSTEM, #WINDOWS
// and #STRINGS files made from its [OPTIONS] and [WINDOWS] sections, written as one book. It needs no
// outside program and keeps the project's code page 936 names and texts as they are.

#include <ctime>
#include <vector>

#include "platform/chm_compiler.h"
#include "platform/chm_project_scan.h"
#include "chm/chm_system_file.h"
#include "chm/chm_windows_file.h"

namespace velmo {

// What the project's [OPTIONS] and [WINDOWS] sections say about the book.
struct ChmProjectSettings {
    chm::ChmSystemInfo system;
    std::vector<chm::ChmWindow> windows;
};

ChmProjectSettings projectSettings(const ChmProject& project);

class VelmoChmCompiler final : public ChmCompiler {
public:
    Status compile(std::string_view projectFile) override;
};

}  // namespace velmo
