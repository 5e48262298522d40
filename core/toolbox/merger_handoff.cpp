#include "toolbox/merger_handoff.h"

#include "handoff/handoff_lock.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "platform/process.h"
#include "settings/decoration_settings.h"
#include "text/strings.h"
#include "text/text_files.h"

namespace velmo {
namespace {

constexpr std::string_view kKeptEndings[] = {".txt", ".htm", ".rtf", ".doc", ".xml", ".html"};

Status writeHandOffFile(const ProgramFolder& folder, const char* relative, std::string_view text) {
    const std::string path = folder.path(relative);
    if (Status s = createFolders(folder.path("res")); !s) return s;
    return WriteTextFile(path, text);
}

}  // namespace

std::optional<std::string> mergedDocumentName(std::string_view chosen) {
    chosen = chosen.substr(0, chosen.find('\0'));
    const std::string name(trimSpaces(chosen));
    if (name.empty()) return std::nullopt;
    for (std::string_view ending : kKeptEndings)
        if (name.ends_with(ending)) return name;
    return name + ".doc";
}

std::string mergerProgramName(const ProgramFolder& folder) {
    return usesLaterOfficeHelpers(folder) ? "quibjfxp" : "quibjf";
}

HandOffOutcome handOffToMerger(const ProgramFolder& folder, std::string_view programDirectory, const MergerJob& job,
                               Frontend& frontend) {
    if (job.documents.empty()) return HandOffOutcome::NothingToDo;
    // The list file is the conversions' too: no merge while a conversion hand-off waits for its helper.
    const HandOffLock lock(folder);
    if (!lock.held()) {
        frontend.showMessage(MessageIcon::Exclamation, "上一次转换还没有结束,请等它处理完毕后再开始新的转换!");
        return HandOffOutcome::Refused;
    }
    auto failWriting = [&](const Status& s) {
        frontend.showMessage(MessageIcon::Critical, "对不起,无法写入文档合并的任务文件！原因为:" + s.error().message);
        return HandOffOutcome::Failed;
    };
    std::string list;
    for (const std::string& document : job.documents) list += document + std::string(kCrLf);
    if (Status s = writeHandOffFile(folder, merger_files::kJobList, list); !s) return failWriting(s);
    if (job.mode == MergerMode::Merge) {
        if (isBlank(job.mergedName)) {
            frontend.showMessage(MessageIcon::Exclamation, "请设置保存文件名！");
            return HandOffOutcome::Refused;
        }
        if (Status s = writeHandOffFile(folder, merger_files::kParameter, job.mergedName); !s) return failWriting(s);
    } else {
        if (Status s = writeHandOffFile(folder, merger_files::kParameter, job.format); !s) return failWriting(s);
        if (Status s = writeHandOffFile(folder, merger_files::kSaveFolder, job.saveFolder); !s) return failWriting(s);
    }
    const std::string program = pathJoin(programDirectory, mergerProgramName(folder));
    if (Status s = startDetached({program}, {"VELMO_HOME=" + folder.root()}); !s) {
        frontend.showMessage(MessageIcon::Critical, "对不起,无法启动文档合并程序！原因为:" + s.error().message);
        return HandOffOutcome::Failed;
    }
    return HandOffOutcome::Started;
}

}  // namespace velmo
