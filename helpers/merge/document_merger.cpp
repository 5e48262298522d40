#include "document_merger.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "common/error.h"
#include "handoff/handoff_files.h"
#include "helper_run.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"
#include "toolbox/merger_handoff.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFormats[] = {"txt", "htm", "rtf", "doc", "xml"};

bool isFormatWord(const std::string& parameter) {
    for (std::string_view f : kFormats)
        if (parameter == f) return true;
    return false;
}

std::string firstLine(const std::string& path) {
    std::string line;
    forEachLine(ReadAllLines(path), [&](std::string_view l) {
        line = std::string(trimSpaces(l));
        return false;
    });
    return line;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// Moves every file the office wrote in the staging folder (the document and, for a web page, its
// pictures) into the target folder, replacing files of the same names, then removes the staging folder.
Status moveStaged(const std::string& staging, const std::string& targetFolder) {
    Status result;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(staging, ec)) {
        std::error_code moveError;
        fs::rename(entry.path(), fs::path(targetFolder) / entry.path().filename(), moveError);
        if (moveError && result) result = errorFromErrno(moveError.value(), entry.path().filename().string());
    }
    fs::remove_all(staging, ec);
    return result;
}

}  // namespace

std::string freeTargetName(const std::string& saveFolder, const std::string& document, const std::string& format) {
    const std::string base = GetBaseName(GetLastPart(document)).value_or(GetLastPart(document));
    std::string name = pathJoin(saveFolder, base + "." + format);
    for (int n = 2; fs::exists(fs::symlink_status(name)); ++n)
        name = pathJoin(saveFolder, base + "(" + std::to_string(n) + ")." + format);
    return name;
}

OfficeExport formatForExtension(const std::string& extension) {
    const std::string ext = toLowerAscii(extension);
    if (ext == "txt") return OfficeExport::Text936;
    if (ext == "htm" || ext == "html") return OfficeExport::WriterPage;
    if (ext == "rtf") return OfficeExport::RichText;
    if (ext == "xml") return OfficeExport::Word2003Xml;
    return OfficeExport::Word97;
}

MergerReport convertDocuments(OfficeSuite& office, const std::vector<std::string>& documents, const std::string& format,
                              const std::string& saveFolder) {
    MergerReport report;
    if (Status s = createFolders(saveFolder); !s) {
        for (const std::string& d : documents) report.failures.push_back({d, "无法建立保存文件夹: " + s.error().message});
        return report;
    }
    std::vector<OfficeDocument> jobs;
    std::vector<std::string> placeholders;
    for (const std::string& d : documents) {
        // The name is taken at once (an empty file holds it), so two documents of one base name get two.
        const std::string target = freeTargetName(saveFolder, d, format);
        ignoreFailure(writeFileAtomic(target, ""));
        placeholders.push_back(target);
        jobs.push_back({d, target});
    }
    const std::vector<Status> results = office.convert(jobs, formatForExtension(format));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (results[i]) {
            report.written.push_back(jobs[i].target);
        } else {
            ignoreFailure(removeFileIfExists(placeholders[i]));
            report.failures.push_back({jobs[i].source, results[i].error().message});
        }
    }
    return report;
}

MergerReport mergeDocuments(OfficeSuite& office, const std::vector<std::string>& documents, const std::string& target) {
    MergerReport report;
    for (const std::string& d : documents) {
        if (sameFile(d, target)) {
            report.failures.push_back({target, "合并后的文件不能是要合并的文件之一,没有合并"});
            return report;
        }
    }
    const std::string targetFolder = fs::path(target).parent_path().string();
    if (Status s = createFolders(targetFolder); !s) {
        report.failures.push_back({target, "无法建立保存文件夹: " + s.error().message});
        return report;
    }
    // Stored beside its place first, so a failed merge leaves a file of that name as it was.
    std::string staging = pathJoin(targetFolder, ".velmo-merge-XXXXXX");
    if (!::mkdtemp(staging.data())) {
        report.failures.push_back({target, errorFromErrno(errno, targetFolder).message});
        return report;
    }
    const OfficeSuite::MergeOutcome outcome =
        office.merge(documents, pathJoin(staging, GetLastPart(target)), formatForExtension(GetExtension(GetLastPart(target))));
    for (std::size_t i = 0; i < documents.size(); ++i)
        if (!outcome.parts[i]) report.failures.push_back({documents[i], outcome.parts[i].error().message});
    if (!outcome.stored) {
        std::error_code ec;
        fs::remove_all(staging, ec);
        report.failures.push_back({target, outcome.stored.error().message});
        return report;
    }
    if (Status moved = moveStaged(staging, targetFolder); !moved) {
        report.failures.push_back({target, moved.error().message});
        return report;
    }
    report.written.push_back(target);
    return report;
}

int runDocumentMerger() {
    helper::endWorkOnTermination();
    const ProgramFolder folder = helper::programFolder();
    const std::optional<HandOffJob> job = takeHandOffJob(folder);
    if (!job) return 0;
    OfficeSuite office(officeSuiteOptionsFromEnvironment());
    MergerReport report;
    if (isFormatWord(toLowerAscii(job->target))) {
        const std::string saveFolderFile = folder.path(merger_files::kSaveFolder);
        const std::string saveFolder = firstLine(saveFolderFile);
        ignoreFailure(removeFileIfExists(saveFolderFile));
        if (saveFolder.empty()) {
            for (const std::string& d : job->documents) report.failures.push_back({d, "没有设置保存位置"});
        } else {
            report = convertDocuments(office, job->documents, toLowerAscii(job->target), saveFolder);
        }
    } else {
        report = mergeDocuments(office, job->documents, job->target);
    }
    ignoreFailure(writeMergerReport(folder, report));
    return report.failures.empty() ? 0 : 1;
}

}  // namespace velmo
