#include "engine/txt2html.h"

#include <atomic>

#include "engine/conversion_run.h"
#include "engine/result_folder.h"
#include "settings/decoration_settings.h"
#include "text/strings.h"

namespace velmo {
namespace {

std::atomic<bool> runInProgress{false};

class RunGuard {
public:
    RunGuard() : acquired_(!runInProgress.exchange(true)) {}
    ~RunGuard() {
        if (acquired_) runInProgress = false;
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    bool acquired() const { return acquired_; }

private:
    bool acquired_;
};

void reportFailure(Frontend& frontend, const Error& error) {
    frontend.setStatus(
        "对不起,转换失败！ 如果您转换时使用的是模板，请进入“模板管理”查看当前使用的模板是否正常！",
        StatusTone::Working);
    frontend.showMessage(MessageIcon::Critical,
                         "对不起,出错了.错误原因为;\r\n\r\n" + error.message + "\r\n\r\n后续操作将会不正常！");
}

// A run that passed over steps must not look like one that did not: it says how many and why.
void reportSkipped(Frontend& frontend, const RunReport& report) {
    const std::string steps = std::to_string(report.skipped.size());
    const std::string pages = std::to_string(report.pagesMissing);
    if (report.pagesMissing > 0) {
        frontend.setStatus("转换结束,但有 " + pages + " 个网页没有生成！索引页只链接已生成的网页.", StatusTone::Done);
        frontend.showMessage(MessageIcon::Exclamation,
                             "有 " + pages + " 个网页没有生成,索引页只链接已生成的网页。没有完成的 " + steps +
                                 " 项及原因:\r\n\r\n" + joinStrings(report.skipped, "\r\n"));
    } else {
        frontend.setStatus("转换结束,但有 " + steps + " 项没有完成！", StatusTone::Done);
        frontend.showMessage(MessageIcon::Exclamation,
                             "没有完成的 " + steps + " 项及原因:\r\n\r\n" + joinStrings(report.skipped, "\r\n"));
    }
}

// Nothing of a refused run touches the save folder.
bool refused(const RunGuard& guard, const ConversionRequest& request, Frontend& frontend, RunReport& report) {
    if (!guard.acquired()) {
        frontend.showMessage(MessageIcon::Exclamation, kRunInProgressMessage);
        report.outcome = RunOutcome::Busy;
        return true;
    }
    if (request.files.empty()) {
        frontend.showMessage(MessageIcon::Critical, "你没有选择要转换的文件!\r\n\r\n请在左侧文件列表中选择要处理的文件!");
        report.outcome = RunOutcome::NothingSelected;
        return true;
    }
    return false;
}

RunReport convert(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend, Desktop& desktop) {
    RunReport report;
    ConversionRun run(request, folder, frontend);
    Status done = run.prepare();
    if (done) {
        if (!request.templatePath.empty())
            done = run.runTemplateMode();
        else
            run.runCssMode();
    }
    report.skipped = run.skipped();
    report.pagesMissing = run.pagesMissing();
    // Style-sheet mode goes on past failed pages, but a run that could not even write its index page
    // has nothing to show: that is reported as the failure it is, not as success.
    if (done && !run.indexWritten()) done = run.indexError();
    if (!done) {
        reportFailure(frontend, done.error());
        report.outcome = RunOutcome::Failed;
        return report;
    }

    report.indexPage = run.resultFolder() + kIndexPageName;
    if (ebookMarkerExists(folder))
        ignoreFailure(removeEbookMarker(folder));
    else
        ignoreFailure(desktop.open(report.indexPage));
    if (!report.skipped.empty()) {
        reportSkipped(frontend, report);
        report.outcome = RunOutcome::Incomplete;
        return report;
    }
    frontend.setStatus("祝贺你,转换完毕！请点击 <查看结果〉查看结果.", StatusTone::Done);
    report.outcome = RunOutcome::Completed;
    return report;
}

}  // namespace

RunReport Txt2Html(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend,
                   Desktop& desktop) {
    RunReport report;
    RunGuard guard;
    if (refused(guard, request, frontend, report)) return report;
    const std::optional<SaveFolderClaim> claim = claimSaveFolder(request.saveFolder, frontend);
    if (!claim) {
        report.outcome = RunOutcome::Busy;
        return report;
    }
    ignoreFailure(
        prepareResultFolder(request.saveFolder));  // a folder that cannot be emptied fails where the run writes
    return convert(request, folder, frontend, desktop);
}

RunReport Txt2Html(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend, Desktop& desktop,
                   const SaveFolderClaim&) {
    RunReport report;
    RunGuard guard;
    if (refused(guard, request, frontend, report)) return report;
    return convert(request, folder, frontend, desktop);
}

}  // namespace velmo
