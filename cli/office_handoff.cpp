#include "office_handoff.h"

#include <filesystem>
#include <iostream>

#include "engine/conversion_request.h"
#include "engine/run_files.h"
#include "handoff/mul2html.h"
#include "handoff/office_ebook.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"

namespace velmo::cli {
namespace fs = std::filesystem;

namespace {

// Ctrl-C during the wait ends the helper (and what it started) rather than leaving it behind.
class InterruptCancels {
public:
    explicit InterruptCancels(CliFrontend& frontend) : frontend_(frontend) { frontend_.cancelOnInterrupt(true); }
    ~InterruptCancels() { frontend_.cancelOnInterrupt(false); }
    InterruptCancels(const InterruptCancels&) = delete;
    InterruptCancels& operator=(const InterruptCancels&) = delete;

private:
    CliFrontend& frontend_;
};

OfficeHandOff handOffOf(const ConversionSettings& settings, const std::vector<std::string>& files,
                        std::optional<bool> laterOfficeHelpers) {
    OfficeHandOff job;
    job.converType = settings.ConverType;
    job.webMethod = settings.PageToTextMethod == 0 ? 1 : 2;
    job.saveFolder = settings.SavePath;
    job.documents = files;
    job.laterOfficeHelpers = laterOfficeHelpers;
    return job;
}

std::optional<bool> generationOf(const ParsedOptions& args) {
    if (args.has("--office2000")) return false;
    return std::nullopt;
}

}  // namespace

std::string helperDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string();
}

int runHandedOffConversion(CliContext& ctx, const ParsedOptions& args, const ConversionSettings& settings,
                           const std::vector<std::string>& files) {
    InterruptCancels cancels(ctx.frontend);
    const Mul2htmlOutcome outcome = mul2html(ctx.folder, handOffOf(settings, files, generationOf(args)),
                                             HelperPlace{helperDirectory(), args.has("--open")}, ctx.frontend);
    if (outcome != Mul2htmlOutcome::Completed) return kExitFailed;
    // The helper reports nothing back; what it wrote is in the result folder.
    const std::string resultFolder = resultFolderOf(settings.SavePath);
    const std::string ending = settings.ConverType == kTypeWebPage ? ".txt" : ".htm";
    int missing = 0;
    const RunFiles pages = helperPageNames(files);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string output = resultFolder + pages[i].base + ending;
        if (FileExists(output)) {
            std::cout << output << '\n';
        } else {
            ctx.frontend.showMessage(MessageIcon::Exclamation, "没有转换成功: " + files[i]);
            ++missing;
        }
    }
    return missing == 0 ? kExitOk : kExitFailed;
}

std::function<Status(int, const SaveFolderClaim&)> officeEbookHandOff(CliContext& ctx,
                                                                      const ConversionSettings& settings,
                                                                      const std::vector<std::string>& files,
                                                                      bool office2000, bool open) {
    return [&ctx, settings, files, office2000, open](int converType, const SaveFolderClaim& claimed) {
        OfficeHandOff job = handOffOf(settings, files, office2000 ? std::optional<bool>(false) : std::nullopt);
        job.converType = converType;
        InterruptCancels cancels(ctx.frontend);
        return handOffOfficeEbook(ctx.folder, job, HelperPlace{helperDirectory(), open}, ctx.frontend, claimed);
    };
}

}  // namespace velmo::cli
