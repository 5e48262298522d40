#include "toolbox/page_tools.h"

#include <functional>

#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_lines.h"
#include "text/utf8.h"
#include "toolbox/source_removal.h"
#include "webtext/page_charset.h"

namespace velmo {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

using Transform = std::function<std::string(std::string_view)>;

// Writes the processed source into target and returns the state the source was read in. A target
// that is the source itself is replaced only if the source did not change while it was processed.
Result<SourceSnapshot> processPage(std::string_view source, std::string_view target, const Transform& transform,
                                   bool backup) {
    Result<SourceSnapshot> snapshot = takeSourceSnapshot(source);
    if (!snapshot) return snapshot.error();
    Result<std::string> bytes = readFileBytes(source);
    if (!bytes) return bytes.error();
    const std::string processed = transform(*bytes);
    // The backup comes first so that it holds the unprocessed file even when the target is the source.
    if (backup) {
        if (Status s = copyFileReplacing(source, std::string(source) + ".BAK"); !s) return s.error();
    }
    const Status written = isSameFile(source, target) ? replaceSourceIfUnchanged(*snapshot, processed)
                                                      : writeFileAtomic(target, processed);
    if (!written) return written.error();
    return snapshot;
}

Status processPageFile(std::string_view source, std::string_view target, const Transform& transform, bool keepSource,
                       bool backup) {
    Result<SourceSnapshot> snapshot = processPage(source, target, transform, backup);
    if (!snapshot) return snapshot.error();
    if (!keepSource) return removeSource(*snapshot, {std::string(target)});
    return {};
}

BatchReport runPageBatch(const PageBatch& batch, const Transform& transform, Frontend& frontend) {
    BatchReport report;
    if (batch.sources.empty()) return report;
    if (isBlank(batch.saveFolder)) {
        frontend.showMessage(MessageIcon::Exclamation, "请选择保存位置！");
        report.refused = true;
        return report;
    }
    for (const std::string& source : batch.sources) {
        if (!frontend.keepResponsive()) {
            report.cancelled = true;
            break;
        }
        const std::string target = pathJoin(batch.saveFolder, fileNameOf(source));
        Result<SourceSnapshot> snapshot = processPage(source, target, transform, batch.backup);
        if (!snapshot) {
            const std::string message = "对不起,处理失败！原因为:" + snapshot.error().message;
            frontend.showMessage(MessageIcon::Critical, message);
            report.failures.push_back({source, message, true});
            continue;
        }
        report.outputs.push_back(target);
        if (!batch.keepSource && !removeSourceAfter(*snapshot, {target}, frontend, report) && report.cancelled) break;
    }
    if (!showUnfinishedSummary(report, frontend)) frontend.showMessage(MessageIcon::Information, "祝贺你，处理完毕！");
    return report;
}

}  // namespace

std::string squeezePageBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    if (startsWithUtf8Bom(bytes)) {
        out.append(kUtf8Bom);
        bytes.remove_prefix(kUtf8Bom.size());
    }
    forEachLine(bytes, [&](std::string_view line) { out.append(trimSpaces(line)); });
    out.append(kCrLf);
    return out;
}

std::string replaceInPageBytes(std::string_view bytes, std::string_view search, std::string_view replacement) {
    const bool hasBom = startsWithUtf8Bom(bytes);
    const std::string_view body = hasBom ? bytes.substr(kUtf8Bom.size()) : bytes;
    // Bytes neither encoding can read are kept as they are: the replacer changes what it finds, nothing else.
    const bool utf8 = pageReadsAsUtf8(bytes);
    const std::string text = utf8 ? utf8KeepingBytes(body) : cp936ToUtf8KeepingBytes(bytes);
    std::string replaced =
        replaceAllIgnoreCase(rejoinLines(text, kCrLf), withCrLfLineBreaks(search), withCrLfLineBreaks(replacement));
    replaced.append(kCrLf);
    if (!utf8) return utf8ToCp936KeepingBytes(replaced);
    return (hasBom ? std::string(kUtf8Bom) : std::string()) + restoreKeptBytes(replaced);
}

Status SqueezeFile(std::string_view source, std::string_view target, bool keepSource, bool backup) {
    return processPageFile(source, target, squeezePageBytes, keepSource, backup);
}

Status ReplaceInFile(std::string_view source, std::string_view target, std::string_view search,
                     std::string_view replacement, bool keepSource, bool backup) {
    return processPageFile(
        source, target, [&](std::string_view bytes) { return replaceInPageBytes(bytes, search, replacement); },
        keepSource, backup);
}

BatchReport runSqueezeBatch(const PageBatch& batch, Frontend& frontend) {
    return runPageBatch(batch, squeezePageBytes, frontend);
}

BatchReport runReplaceBatch(const PageBatch& batch, std::string_view search, std::string_view replacement,
                            Frontend& frontend) {
    return runPageBatch(
        batch, [&](std::string_view bytes) { return replaceInPageBytes(bytes, search, replacement); }, frontend);
}

}  // namespace velmo
