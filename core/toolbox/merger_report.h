#pragma once
// What the document merger did, in a report file beside its hand-off files (res/), so the main program
// can tell the user: one line per document written ("完成", TAB, its path) and per failure ("失败",
// TAB, the document, TAB, why). Code page 936 with CR LF; the merger writes it, the main program reads
// and deletes it.

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "settings/program_folder.h"

namespace velmo {

inline constexpr const char* kMergerReportFile = "res/merger_report.txt";

struct MergerFailure {
    std::string document;
    std::string reason;
};

struct MergerReport {
    std::vector<std::string> written;
    std::vector<MergerFailure> failures;
};

Status writeMergerReport(const ProgramFolder& folder, const MergerReport& report);

// Reads and deletes the report; nullopt when there is none.
std::optional<MergerReport> takeMergerReport(const ProgramFolder& folder);

}  // namespace velmo
