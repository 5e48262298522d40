// velmo-cli merge-docs (--merge OUT | --convert FMT --save DIR) FILE...
#include <iostream>

#include "batch_options.h"
#include "cli_commands.h"
#include "handoff/helper_programs.h"
#include "handoff/helper_wait.h"
#include "office_handoff.h"
#include "paths/file_ops.h"
#include "toolbox/merger_handoff.h"
#include "toolbox/merger_report.h"

namespace velmo::cli {

int runMergeDocsCommand(CliContext& ctx) {
    constexpr const char* kUsage = "用法: velmo-cli merge-docs (--merge OUT | --convert txt|htm|rtf|doc|xml --save DIR) FILE...";
    Result<ParsedOptions> parsed = parseOptions(ctx.args, {"--merge", "--convert", "--save"}, {"--quiet"});
    if (!parsed) return printUsageError(parsed.error().message + "\n" + kUsage);
    const ParsedOptions& args = *parsed;
    if (args.operands.empty()) return printUsageError(std::string("没有给出文档\n") + kUsage);
    if (args.value("--merge").has_value() == args.value("--convert").has_value())
        return printUsageError(std::string("--merge 和 --convert 必须选一个\n") + kUsage);

    MergerJob job;
    for (const std::string& f : args.operands) job.documents.push_back(absolutePath(f));
    if (const auto merged = args.value("--merge")) {
        job.mode = MergerMode::Merge;
        const auto name = mergedDocumentName(absolutePath(*merged));
        job.mergedName = name.value_or("");
    } else {
        job.format = *args.value("--convert");
        if (job.format != "txt" && job.format != "htm" && job.format != "rtf" && job.format != "doc" && job.format != "xml")
            return printUsageError(std::string("--convert 必须是 txt, htm, rtf, doc 或 xml\n") + kUsage);
        const auto save = args.value("--save");
        if (!save) return printUsageError(std::string("缺少 --save 保存文件夹\n") + kUsage);
        job.saveFolder = absolutePath(*save);
    }
    ctx.frontend.setQuiet(args.has("--quiet"));

    // A report left by an earlier merger nobody waited for is not this run's.
    ignoreFailure(removeFileIfExists(ctx.folder.path(kMergerReportFile)));
    if (handOffToMerger(ctx.folder, helperDirectory(), job, ctx.frontend) != HandOffOutcome::Started) return kExitFailed;
    waitForHelpers([] { return IsProcessRunning("quibjf") || IsProcessRunning("quibjfxp"); }, 0, ctx.frontend);

    const std::optional<MergerReport> report = takeMergerReport(ctx.folder);
    if (!report) {
        ctx.frontend.showMessage(MessageIcon::Critical, "文档合并程序没有留下结果报告");
        return kExitFailed;
    }
    for (const std::string& written : report->written) std::cout << written << '\n';
    for (const MergerFailure& f : report->failures) ctx.frontend.showMessage(MessageIcon::Critical, f.document + ": " + f.reason);
    return report->failures.empty() && !report->written.empty() ? kExitOk : kExitFailed;
}

}  // namespace velmo::cli
