#include "toolbox/chinese_script.h"

#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/charset_guess.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_lines.h"
#include "text/utf8.h"
#include "toolbox/source_removal.h"

namespace velmo {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

Result<std::string> mapText(std::string_view text, ScriptDirection direction) {
    Result<const ScriptMap*> map = scriptMap(direction);
    if (!map) return map.error();
    std::string bytes = utf8ToCp936(text);
    mapCp936Bytes(bytes, **map);
    return cp936ToUtf8(bytes);
}

}  // namespace

Result<std::string> ToTraditional(std::string_view text) {
    return mapText(text, ScriptDirection::ToTraditional);
}

Result<std::string> ToSimplified(std::string_view text) {
    return mapText(text, ScriptDirection::ToSimplified);
}

Result<std::string> convertScriptBytes(std::string_view bytes, ScriptDirection direction) {
    Result<const ScriptMap*> map = scriptMap(direction);
    if (!map) return map.error();
    const bool hasBom = startsWithUtf8Bom(bytes);
    const std::string_view body = hasBom ? bytes.substr(kUtf8Bom.size()) : bytes;
    if (readsAsUtf8(bytes)) {
        std::string out = hasBom ? std::string(kUtf8Bom) : std::string();
        out.append(mapUtf8Text(rejoinLines(body, kCrLf), **map));  // bytes it cannot read pass as they are
        out.append(kCrLf);
        return out;
    }
    std::string out = rejoinLines(bytes, kCrLf);
    out.append(kCrLf);
    mapCp936Bytes(out, **map);
    return out;
}

Status convertScriptFile(std::string_view source, std::string_view target, ScriptDirection direction) {
    Result<SourceSnapshot> snapshot = takeSourceSnapshot(source);
    if (!snapshot) return snapshot.error();
    Result<std::string> bytes = readFileBytes(source);
    if (!bytes) return bytes.error();
    Result<std::string> converted = convertScriptBytes(*bytes, direction);
    if (!converted) return converted.error();
    bytes = std::string();  // a large file need not be held twice while the result is written
    // Converting in place must not write over what was added to the file while it was converted.
    if (isSameFile(source, target)) return replaceSourceIfUnchanged(*snapshot, *converted);
    return writeFileAtomic(target, *converted);
}

BatchReport runScriptBatch(const ScriptBatch& batch, Frontend& frontend) {
    BatchReport report;
    if (!batch.direction) return report;
    // Without a save folder the files would land in whatever the current folder happens to be.
    if (isBlank(batch.saveFolder)) {
        frontend.showMessage(MessageIcon::Exclamation, "请设置保存路径!");
        report.refused = true;
        return report;
    }
    for (const std::string& source : batch.sources) {
        if (!frontend.keepResponsive()) {
            report.cancelled = true;
            break;
        }
        const std::string target = pathJoin(batch.saveFolder, fileNameOf(source));
        if (Status s = convertScriptFile(source, target, *batch.direction); !s)
            report.failures.push_back({source, s.error().message, false});
        else
            report.outputs.push_back(target);
    }
    showUnfinishedSummary(report, frontend);
    return report;
}

}  // namespace velmo
