#include "toolbox/file_splitter.h"

#include <filesystem>
#include <system_error>

#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "toolbox/piece_names.h"
#include "toolbox/source_removal.h"

namespace velmo {
namespace {

Status makeExecutable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms current = fs::status(path, ec).permissions();
    fs::perms add = fs::perms::none;
    if ((current & fs::perms::owner_read) != fs::perms::none) add |= fs::perms::owner_exec;
    if ((current & fs::perms::group_read) != fs::perms::none) add |= fs::perms::group_exec;
    if ((current & fs::perms::others_read) != fs::perms::none) add |= fs::perms::others_exec;
    if (!ec) fs::permissions(path, add, fs::perm_options::add, ec);
    if (ec) return Error{ec.message(), ec.value()};
    return {};
}

Status writePiece(FileReader& input, std::uint64_t offset, std::uint64_t length, const std::string& path) {
    AtomicFileWriter out(path);
    if (Status s = out.copyFrom(input, offset, length); !s) return s;
    return out.commit();
}

void reportFailure(BatchReport& report, Frontend& frontend, const std::string& source, const Error& error) {
    const std::string message = std::string(kErrorLeadIn) + error.message;
    frontend.showMessage(MessageIcon::Critical, message);
    report.failures.push_back({source, message, true});
}

}  // namespace

Result<std::vector<std::string>> splitFile(FileReader& input, std::uint64_t pieceBytes, std::string_view pieceFolder,
                                           std::string_view fileName) {
    std::vector<std::string> names;
    std::vector<std::string> paths;
    const std::uint64_t length = input.size();
    for (std::uint64_t offset = 0, number = 1; offset < length; offset += pieceBytes, ++number) {
        names.push_back(pieceFileName(fileName, number));
        paths.push_back(pathJoin(pieceFolder, names.back()));
        const std::uint64_t pieceLength = std::min(pieceBytes, length - offset);
        if (Status s = writePiece(input, offset, pieceLength, paths.back()); !s) return s.error();
    }
    if (Status s =
            WriteTextFile(pathJoin(pieceFolder, std::string(fileName) + "Join.bat"), joinBatchLine(fileName, names));
        !s)
        return s.error();
    const std::string script = pathJoin(pieceFolder, std::string(fileName) + "Join.sh");
    if (Status s = writeFileAtomic(script, joinShellScript(fileName, names)); !s) return s.error();
    if (Status s = makeExecutable(script); !s) return s.error();
    for (std::uint64_t number = names.size() + 1;; ++number) {
        const std::string stale = pathJoin(pieceFolder, pieceFileName(fileName, number));
        if (!FileExists(stale)) break;
        if (Status s = removeFileIfExists(stale); !s) return s.error();
    }
    return paths;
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
        const std::string name = fileNameOf(source);
        const std::string pieceFolder = pathJoin(saveFolder, name);
        ignoreFailure(createFolders(pieceFolder));  // an existing folder is fine; a real failure shows below
        FileReader input(source);
        if (!input.status()) {
            reportFailure(report, frontend, source, input.status().error());
            continue;
        }
        if (input.size() < size.bytes) {
            frontend.showMessage(MessageIcon::Information, "你的设置: " + formatKilobytes(size.bytes) +
                                                               "K 相对于文件： \r\n\r\n" + source +
                                                               "\r\n\r\n太大了,批量分割时请注意文件大小!");
            ++report.skipped;
            continue;
        }
        Result<std::vector<std::string>> pieces = splitFile(input, size.bytes, pieceFolder, name);
        if (!pieces) {
            reportFailure(report, frontend, source, pieces.error());
            continue;
        }
        if (!batch.keepSource) {
            if (Status s = removeSourceAfter(source, *pieces); !s) {
                reportFailure(report, frontend, source, s.error());
                continue;
            }
        }
        report.outputs.push_back(pieceFolder);
    }
    frontend.setWaitCaption("处理完毕!");
    return report;
}

}  // namespace velmo
