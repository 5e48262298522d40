#include "handoff/handoff_files.h"

#include "paths/file_ops.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {

Status writeTargetFile(const ProgramFolder& folder, const std::string& saveFolder) {
    if (Status s = createFolders(folder.path("res")); !s) return s;
    return WriteTextFile(folder.path(handoff_files::kTarget), saveFolder);
}

Status writeListFile(const ProgramFolder& folder, const std::vector<std::string>& documents) {
    std::string text;
    for (const std::string& document : documents) text += document + std::string(kCrLf);
    return WriteTextFile(folder.path(handoff_files::kList), text);
}

std::optional<HandOffJob> takeHandOffJob(const ProgramFolder& folder) {
    const std::string list = folder.path(handoff_files::kList);
    const std::string target = folder.path(handoff_files::kTarget);
    if (!FileExists(list) || !FileExists(target)) return std::nullopt;
    HandOffJob job;
    forEachLine(ReadAllLines(list), [&](std::string_view line) {
        if (!isBlank(line)) job.documents.emplace_back(line);
    });
    const std::string targetText = ReadAllLines(target);
    forEachLine(targetText, [&](std::string_view line) {
        job.target = std::string(trimSpaces(line));
        return false;
    });
    ignoreFailure(removeFileIfExists(list));
    ignoreFailure(removeFileIfExists(target));
    return job;
}

}  // namespace velmo
