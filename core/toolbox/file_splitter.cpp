#include "toolbox/file_splitter.h"

#include <filesystem>
#include <system_error>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "toolbox/piece_names.h"
#include "toolbox/piece_set_writer.h"
#include "toolbox/source_removal.h"

namespace velmo {
namespace {

void reportFailure(BatchReport& report, Frontend& frontend, const std::string& source, const Error& error) {
    const std::string message = std::string(kErrorLeadIn) + error.message;
    frontend.showMessage(MessageIcon::Critical, message);
    report.failures.push_back({source, message, true});
}

}  // namespace

Result<std::vector<std::string>> splitFile(FileReader& input, std::uint64_t pieceBytes, std::string_view pieceFolder,
                                           std::string_view fileName, const std::function<bool()>& keepGoing) {
    PieceSetWriter set(pieceFolder, fileName);
    if (!set.status()) return set.status().error();
    const std::uint64_t length = input.size();
    for (std::uint64_t offset = 0; offset < length; offset += pieceBytes) {
        if (!keepGoing()) return makeError("已取消");
        if (Status s = set.addPiece(input, offset, std::min(pieceBytes, length - offset)); !s) return s.error();
    }
    return set.commit(length);
}

BatchReport runSplitBatch(const SplitBatch& batch, Frontend& frontend) {
    BatchReport report;
    if (batch.sources.empty()) return report;
    const std::string saveFolder(trimSpaces(batch.saveFolder));
    if (saveFolder.empty()) {
        frontend.showMessage(MessageIcon::Exclamation, "请设置保存路径!");
        report.refused = true;
        return report;
    }
    const PieceSize size = parsePieceSize(batch.sizeText);
    if (size.kilobytes < 1) {
        frontend.showMessage(MessageIcon::Critical, "你设置的太小了！");
        report.refused = true;
        return report;
    }
    frontend.setWaitCaption("正在处理......");
    for (std::size_t i = 0; i < batch.sources.size(); ++i) {
        const std::string& source = batch.sources[i];
        frontend.setWaitCaption("正在处理第 " + std::to_string(i + 1) + " 个");
        if (!frontend.keepResponsive()) {
            report.cancelled = true;
            break;
        }
        if (source.ends_with("whb")) {
            ++report.skipped;
            continue;
        }
        // The state the source is read in; it is deleted later only if it is still in that state.
        Result<SourceSnapshot> snapshot = takeSourceSnapshot(source);
        if (!snapshot) {
            reportFailure(report, frontend, source, snapshot.error());
            continue;
        }
        FileReader input(source);
        if (!input.status()) {
            reportFailure(report, frontend, source, input.status().error());
            continue;
        }
        const std::string name = fileNameOf(source);
        const std::string pieceFolder = pathJoin(saveFolder, name);
        ignoreFailure(createFolders(pieceFolder));  // an existing folder is fine; a real failure shows below
        if (input.size() < size.bytes) {
            frontend.showMessage(MessageIcon::Information, "你的设置: " + formatKilobytes(size.bytes) +
                                                               "K 相对于文件： \r\n\r\n" + source +
                                                               "\r\n\r\n太大了,批量分割时请注意文件大小!");
            ++report.skipped;
            continue;
        }
        bool cancelled = false;
        auto keepGoing = [&] {
            cancelled = !frontend.keepResponsive();
            return !cancelled;
        };
        Result<std::vector<std::string>> pieces = splitFile(input, size.bytes, pieceFolder, name, keepGoing);
        if (cancelled) {
            report.cancelled = true;
            break;
        }
        if (!pieces) {
            reportFailure(report, frontend, source, pieces.error());
            continue;
        }
        report.outputs.push_back(pieceFolder);
        if (!batch.keepSource && !removeSourceAfter(*snapshot, *pieces, frontend, report) && report.cancelled) break;
    }
    if (!showUnfinishedSummary(report, frontend)) frontend.setWaitCaption("处理完毕!");
    return report;
}

}  // namespace velmo
