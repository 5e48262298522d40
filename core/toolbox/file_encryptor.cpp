#include "toolbox/file_encryptor.h"

#include "common/error.h"
#include "library/encoded_file.h"
#include "paths/file_ops.h"
#include "paths/file_reader.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/utf8.h"
#include "toolbox/password_sealer.h"
#include "toolbox/source_removal.h"

namespace velmo {
namespace {

constexpr std::string_view kEncryptedSuffix = ".qrz";

enum class FileResult { Written, Skipped, Failed, WrittenSourceKept };

class CryptRun {
public:
    CryptRun(const EncryptBatch& batch, std::string_view password, Frontend& frontend)
        : batch_(batch), password_(password), sealer_(password, batch.parameters), frontend_(frontend) {}

    FileResult process(const std::string& source, BatchReport& report) {
        return batch_.direction == CryptDirection::Encrypt ? encrypt(source, report) : decrypt(source, report);
    }

private:
    FileResult fail(const std::string& source, const Error& error, BatchReport& report) {
        const std::string message = std::string(kErrorLeadIn) + error.message;
        frontend_.showMessage(MessageIcon::Exclamation, message);
        report.failures.push_back({source, message, true});
        return FileResult::Failed;
    }

    FileResult finish(const SourceSnapshot& source, const std::string& output, BatchReport& report) {
        report.outputs.push_back(output);
        if (!batch_.keepSource && !removeSourceAfter(source, {output}, frontend_, report)) return FileResult::Failed;
        return FileResult::Written;
    }

    FileResult encrypt(const std::string& source, BatchReport& report) {
        if (source.ends_with("qrz")) return FileResult::Skipped;
        // Taken before the source is read: it is deleted later only if it is still in this state.
        Result<SourceSnapshot> snapshot = takeSourceSnapshot(source);
        if (!snapshot) return fail(source, snapshot.error(), report);
        const std::string output = pathJoin(batch_.saveFolder, fileNameOf(source) + std::string(kEncryptedSuffix));
        if (batch_.format == EncryptFormat::Legacy) {
            if (const EncodeOutcome o = EncodeFile(source, password_, output, true, frontend_);
                o != EncodeOutcome::Done)
                return notWritten(source, o, report);
            // The scrambled copy has the source's length exactly; anything else means it is not whole.
            if (!batch_.keepSource && FileReader(output).size() != snapshot->size)
                return fail(source, makeError("加密后的文件不完整: " + output), report);
            return finish(*snapshot, output, report);
        }
        if (!confirmEncodeTargets(source, password_, output, frontend_))
            return notWritten(source, EncodeOutcome::Declined, report);
        if (Status s = sealer_.seal(source, output); !s) return fail(source, s.error(), report);
        if (!batch_.keepSource) {
            if (Status s = sealer_.verify(output); !s) return fail(source, s.error(), report);
        }
        return finish(*snapshot, output, report);
    }

    FileResult decrypt(const std::string& source, BatchReport& report) {
        const std::string name = fileNameOf(source);
        const std::size_t chars = utf8Length(name);
        if (chars <= kEncryptedSuffix.size())
            return fail(source, makeError("文件名太短,无法得出解密后的文件名: " + source), report);
        Result<SourceSnapshot> snapshot = takeSourceSnapshot(source);
        if (!snapshot) return fail(source, snapshot.error(), report);
        const std::string output = pathJoin(batch_.saveFolder, name.substr(0, utf8Offset(name, chars - kEncryptedSuffix.size())));
        if (!isSealedFile(source)) {
            if (const EncodeOutcome o = EncodeFile(source, password_, output, true, frontend_);
                o != EncodeOutcome::Done)
                return notWritten(source, o, report);
            report.outputs.push_back(output);
            return batch_.keepSource ? FileResult::Written : FileResult::WrittenSourceKept;
        }
        if (!confirmEncodeTargets(source, password_, output, frontend_))
            return notWritten(source, EncodeOutcome::Declined, report);
        // Decrypting authenticates every chunk up to the final tag, which is the check.
        if (Status s = sealer_.unseal(source, output); !s) return fail(source, s.error(), report);
        return finish(*snapshot, output, report);
    }

    // The reason has been shown already. Declining to replace an existing output skips the file; a
    // missing source or an error is a failure.
    FileResult notWritten(const std::string& source, EncodeOutcome outcome, BatchReport& report) {
        if (outcome == EncodeOutcome::Declined && FileExists(source)) return FileResult::Skipped;
        report.failures.push_back({source, "未能处理,原因见上面的消息", true});
        return FileResult::Failed;
    }

    const EncryptBatch& batch_;
    std::string_view password_;  // the trimmed password, inside the batch
    PasswordSealer sealer_;
    Frontend& frontend_;
};

}  // namespace

BatchReport runEncryptBatch(const EncryptBatch& batch, Frontend& frontend) {
    BatchReport report;
    const std::string_view password = trimSpaces(batch.password);
    if (password.empty() || password != trimSpaces(batch.confirmation)) {
        frontend.showMessage(MessageIcon::Critical, "请确保你输入了密码,并且两次输入一致！");
        report.refused = true;
        return report;
    }
    if (batch.sources.empty()) return report;
    if (isBlank(batch.saveFolder)) {
        frontend.showMessage(MessageIcon::Exclamation, "请设置保存路径!");
        report.refused = true;
        return report;
    }
    frontend.setWaitCaption("开始处理......");
    CryptRun run(batch, password, frontend);
    bool legacyKept = false;
    for (std::size_t i = 0; i < batch.sources.size(); ++i) {
        frontend.setWaitCaption("只处理选定文件 模式处理第 " + std::to_string(i + 1) + "个");
        if (!frontend.keepResponsive()) {
            report.cancelled = true;
            break;
        }
        switch (run.process(batch.sources[i], report)) {
            case FileResult::Skipped:
                ++report.skipped;
                break;
            case FileResult::WrittenSourceKept:
                legacyKept = true;
                break;
            default:
                break;
        }
    }
    if (legacyKept)
        frontend.showMessage(MessageIcon::Information,
                             "旧格式的加密文件不带校验,无法确认密码是否正确,所以保留了这些原文件.\r\n"
                             "请检查解密结果无误后再手工删除.");
    if (showUnfinishedSummary(report, frontend))
        frontend.setWaitCaption("处理结束,有文件未能处理！");
    else
        frontend.setWaitCaption("祝贺你,处理完毕！");
    return report;
}

}  // namespace velmo
