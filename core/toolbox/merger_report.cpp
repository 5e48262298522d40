#include "toolbox/merger_report.h"

#include "paths/file_ops.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {

Status writeMergerReport(const ProgramFolder& folder, const MergerReport& report) {
    std::vector<std::string> lines;
    // A TAB or line end inside a name would break the lines apart; names carry none on any sane disk.
    auto clean = [](std::string text) {
        for (char& c : text)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        return text;
    };
    for (const std::string& w : report.written) lines.push_back("完成\t" + clean(w));
    for (const MergerFailure& f : report.failures) lines.push_back("失败\t" + clean(f.document) + "\t" + clean(f.reason));
    return WriteTextFile(folder.path(kMergerReportFile), joinStrings(lines, kCrLf));
}

std::optional<MergerReport> takeMergerReport(const ProgramFolder& folder) {
    const std::string path = folder.path(kMergerReportFile);
    if (!FileExists(path)) return std::nullopt;
    MergerReport report;
    forEachLine(ReadAllLines(path), [&](std::string_view line) {
        const std::vector<std::string> fields = splitAll(line, "\t");
        if (fields.size() >= 2 && fields[0] == "完成") report.written.push_back(fields[1]);
        if (fields.size() >= 3 && fields[0] == "失败") report.failures.push_back({fields[1], fields[2]});
    });
    ignoreFailure(removeFileIfExists(path));
    return report;
}

}  // namespace velmo
