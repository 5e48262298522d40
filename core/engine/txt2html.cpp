#include "engine/txt2html.h"

#include <atomic>

#include "engine/conversion_run.h"
#include "settings/decoration_settings.h"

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

}  // namespace

RunReport Txt2Html(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend,
                   Desktop& desktop) {
    RunReport report;
    RunGuard guard;
    if (!guard.acquired()) {
        frontend.showMessage(MessageIcon::Exclamation, "正在转换中,请等这次转换完成后再开始新的转换!");
        report.outcome = RunOutcome::Busy;
        return report;
    }
    if (request.files.empty()) {
        frontend.showMessage(MessageIcon::Critical, "你没有选择要转换的文件!\r\n\r\n请在左侧文件列表中选择要处理的文件!");
        report.outcome = RunOutcome::NothingSelected;
        return report;
    }

    ConversionRun run(request, folder, frontend);
    Status done = run.prepare();
    if (done) {
        if (!request.templatePath.empty())
            done = run.runTemplateMode();
        else
            run.runCssMode();
    }
    report.skipped = run.skipped();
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
    frontend.setStatus("祝贺你,转换完毕！请点击 <查看结果〉查看结果.", StatusTone::Done);
    report.outcome = RunOutcome::Completed;
    return report;
}

}  // namespace velmo
