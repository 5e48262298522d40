#include "toolbox/batch_report.h"

namespace velmo {
namespace {

// A message box with hundreds of paths helps nobody; the command line lists them all anyway.
constexpr std::size_t kListedFailures = 10;

}  // namespace

std::string unfinishedSummary(const BatchReport& report) {
    if (report.refused || report.allWritten()) return {};
    std::string text;
    if (report.cancelled) text = "处理已取消,其余的文件没有处理.";
    if (!report.failures.empty()) {
        if (!text.empty()) text += "\r\n";
        text += "处理结束,但有 " + std::to_string(report.failures.size()) + " 个文件未能处理:\r\n";
        for (std::size_t i = 0; i < report.failures.size() && i < kListedFailures; ++i)
            text += "\r\n" + report.failures[i].path;
        if (report.failures.size() > kListedFailures) text += "\r\n……";
    }
    return text;
}

bool showUnfinishedSummary(const BatchReport& report, Frontend& frontend) {
    const std::string summary = unfinishedSummary(report);
    if (summary.empty()) return false;
    frontend.showMessage(MessageIcon::Exclamation, summary);
    return true;
}

std::string fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace velmo
