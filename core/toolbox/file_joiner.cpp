#include "toolbox/file_joiner.h"

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/file_reader.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "toolbox/join_scripts.h"
#include "toolbox/piece_names.h"

namespace velmo {
namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

Error mixedSetError(const std::string& piece) {
    return makeError("分割碎片的大小不一致,其中混有另一次分割的碎片:\r\n\r\n" + piece +
                     "\r\n\r\n请重新分割,或者找齐同一次分割的全部碎片！");
}

// Every piece but the last has the first one's size, and the last is not larger. Returns the total.
Result<std::uint64_t> checkPieceSizes(const std::vector<std::string>& orderedPieces) {
    std::uint64_t pieceBytes = 0;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < orderedPieces.size(); ++i) {
        FileReader piece(orderedPieces[i]);
        if (!piece.status()) return makeError(std::string(kErrorLeadIn) + piece.status().error().message);
        if (i == 0) pieceBytes = piece.size();
        const bool last = i + 1 == orderedPieces.size();
        if (last ? piece.size() > pieceBytes : piece.size() != pieceBytes) return mixedSetError(orderedPieces[i]);
        total += piece.size();
    }
    return total;
}

// The record of the split in the scripts beside the pieces (the first folder of the list that has
// them), checked against the pieces listed.
Status checkAgainstRecord(const std::vector<std::string>& orderedPieces, const std::string& fileName,
                          std::uint64_t totalBytes) {
    Result<SplitRecord> record = makeError("");
    for (const std::string& piece : orderedPieces) {
        record = readSplitRecord(folderOf(piece), fileName);
        if (record) break;
    }
    if (!record) return record.error();
    if (orderedPieces.size() < record->pieces)
        return makeError(missingPieceMessage(fileName, orderedPieces.size() + 1));
    if (orderedPieces.size() > record->pieces || (record->totalBytes && *record->totalBytes != totalBytes)) {
        std::string expected = std::to_string(record->pieces) + " 个碎片";
        if (record->totalBytes) expected += ",共 " + std::to_string(*record->totalBytes) + " 字节";
        return makeError("分割碎片与分割时记下的不符(应为 " + expected +
                         "),其中混有另一次分割的碎片！\r\n\r\n请重新分割,或者找齐同一次分割的全部碎片！");
    }
    return {};
}

}  // namespace

Result<std::string> FileJoin(const std::vector<std::string>& orderedPieces, std::string_view saveFolder,
                             std::string_view fileName) {
    std::string target = pathJoin(saveFolder, fileName);
    if (FolderExists(target) && !orderedPieces.empty()) target = pathJoin(folderOf(orderedPieces.front()), fileName);
    AtomicFileWriter out(target);
    if (!out.status()) return out.status().error();
    for (const std::string& path : orderedPieces) {
        FileReader piece(path);
        if (Status s = out.copyFrom(piece, 0, piece.size()); !s) return s.error();
    }
    if (Status s = out.commit(); !s) return s.error();
    return target;
}

BatchReport runJoinBatch(const JoinBatch& batch, Frontend& frontend) {
    BatchReport report;
    if (batch.pieces.empty()) return report;
    const std::string saveFolder(trimSpaces(batch.saveFolder));
    if (saveFolder.empty()) {
        frontend.showMessage(MessageIcon::Exclamation, "请设置保存路径!");
        report.refused = true;
        return report;
    }
    auto fail = [&](const std::string& message) {
        frontend.showMessage(MessageIcon::Critical, message);
        report.failures.push_back({batch.pieces.front(), message, true});
        return report;
    };
    std::vector<std::string> names;
    for (const std::string& path : batch.pieces) names.push_back(fileNameOf(path));
    Result<std::vector<std::size_t>> order = orderPieces(names);
    if (!order) return fail(order.error().message);
    std::vector<std::string> ordered;
    for (std::size_t index : *order) ordered.push_back(batch.pieces[index]);
    Result<std::uint64_t> total = checkPieceSizes(ordered);
    if (!total) return fail(total.error().message);
    const std::string fileName = parsePieceName(fileNameOf(ordered.front()))->fileName;
    if (Status s = checkAgainstRecord(ordered, fileName, *total); !s) return fail(s.error().message);
    Result<std::string> joined = FileJoin(ordered, saveFolder, fileName);
    if (!joined) return fail(std::string(kErrorLeadIn) + joined.error().message);
    report.outputs.push_back(*joined);
    frontend.showMessage(MessageIcon::Information, "合并成功,祝贺你!");
    return report;
}

}  // namespace velmo
