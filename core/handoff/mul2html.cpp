#include "handoff/mul2html.h"

#include "engine/result_folder.h"
#include "handoff/handoff_files.h"
#include "handoff/handoff_lock.h"
#include "handoff/helper_programs.h"
#include "handoff/helper_wait.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "platform/process.h"
#include "settings/decoration_settings.h"

namespace velmo {
namespace {

Mul2htmlOutcome failed(Frontend& frontend, std::string_view what, const Error& error) {
    frontend.showMessage(MessageIcon::Critical, std::string(what) + error.message);
    return Mul2htmlOutcome::Failed;
}

}  // namespace

Mul2htmlOutcome mul2html(const ProgramFolder& folder, const OfficeHandOff& handOff, const HelperPlace& place,
                         Frontend& frontend) {
    const std::optional<SaveFolderClaim> claim = claimSaveFolder(handOff.saveFolder, frontend);
    if (!claim) return Mul2htmlOutcome::Busy;
    return mul2html(folder, handOff, place, frontend, *claim);
}

Mul2htmlOutcome mul2html(const ProgramFolder& folder, const OfficeHandOff& handOff, const HelperPlace& place,
                         Frontend& frontend, const SaveFolderClaim&) {
    HandOffLock lock(folder);
    if (!lock.held()) {
        frontend.showMessage(MessageIcon::Exclamation, "上一次转换还没有结束,请等它处理完毕后再开始新的转换!");
        return Mul2htmlOutcome::Busy;
    }
    constexpr std::string_view kCannotWrite = "对不起,无法写入转换任务文件!原因为:";
    if (Status s = writeTargetFile(folder, handOff.saveFolder); !s) return failed(frontend, kCannotWrite, s.error());
    if (handOff.documents.empty()) {
        frontend.showMessage(MessageIcon::Critical, "你没有选择要转换的文件!\r\n\r\n请在左侧文件列表中选择要处理的文件!");
        return Mul2htmlOutcome::NothingSelected;
    }
    // Emptied only now that both locks are held, so a refused hand-off has deleted nothing. A folder that
    // cannot be emptied fails where the helper writes.
    ignoreFailure(prepareResultFolder(handOff.saveFolder));
    if (Status s = writeListFile(folder, handOff.documents); !s) return failed(frontend, kCannotWrite, s.error());
    frontend.setStatus(kHandOffStatus, StatusTone::Working);

    int pid = 0;
    if (const auto helper = helperProgramFor(handOff.converType, handOff.webMethod,
                                           handOff.laterOfficeHelpers.value_or(usesLaterOfficeHelpers(folder)))) {
        std::vector<std::string> environment = {"VELMO_HOME=" + folder.root()};
        if (!place.openResult) environment.push_back("VELMO_OPEN_RESULT=0");
        // A session of its own marks the helper and every program it starts as this hand-off's, so the
        // wait below is for them alone and not for helpers that other hand-offs started.
        Result<int> started = startSessionLeader({pathJoin(place.programDirectory, *helper)}, environment);
        if (!started) return failed(frontend, "对不起,无法启动转换程序 " + *helper + "!原因为:", started.error());
        pid = *started;
    }
    if (waitForHelpers([pid] { return helperSessionRuns(pid); }, pid, frontend) == HelperWaitOutcome::Cancelled) {
        frontend.setStatus("转换已取消", StatusTone::Done);
        frontend.showMessage(MessageIcon::Information, "转换已取消,转换程序已经结束。已转换好的文件留在结果文件夹中。");
        return Mul2htmlOutcome::Cancelled;
    }
    frontend.setStatus("处理完毕！", StatusTone::Done);
    return Mul2htmlOutcome::Completed;
}

}  // namespace velmo
