#include "office_conversion.h"

#include <filesystem>

#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "platform/chm_project_scan.h"
#include "text/strings.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

std::vector<OfficeDocument> documentsOf(const std::vector<PageJob>& jobs) {
    std::vector<OfficeDocument> documents;
    for (const PageJob& j : jobs) documents.push_back({j.source, j.page});
    return documents;
}

std::string encodedForLink(std::string_view name) {
    std::string out;
    for (char c : name) {
        switch (c) {
            case ' ': out += "%20"; break;
            case '%': out += "%25"; break;
            case '#': out += "%23"; break;
            case '?': out += "%3F"; break;
            case '"': out += "%22"; break;
            case '\'': out += "%27"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<Status> DOC2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress) {
    return office.convert(documentsOf(jobs), OfficeExport::WriterPage, progress);
}

std::vector<Status> XLS2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress) {
    return office.convert(documentsOf(jobs), OfficeExport::CalcPage, progress);
}

std::string slideFolderOf(const std::string& page) {
    const fs::path p(page);
    return (p.parent_path() / (p.stem().string() + "_files")).string();
}

std::string linksIntoFolder(std::string_view page, std::string_view folder) {
    const std::string prefix = encodedForLink(folder) + "/";
    std::string out;
    const std::string lower = toLowerAscii(page);
    std::size_t copied = 0;
    for (std::size_t at = 0; at < page.size();) {
        std::size_t found = std::string::npos;
        std::size_t nameLength = 0;
        for (std::string_view attr : {"href=", "src="}) {
            const std::size_t f = lower.find(attr, at);
            if (f < found) found = f, nameLength = attr.size();
        }
        if (found == std::string::npos) break;
        std::size_t value = found + nameLength;
        // Only a whole attribute name counts ("data-src=" is another attribute).
        const bool whole = found == 0 || std::isspace(static_cast<unsigned char>(page[found - 1]));
        if (value < page.size() && (page[value] == '"' || page[value] == '\'')) ++value;
        const std::size_t end = page.find_first_of("\"' >", value);
        const std::string_view link = page.substr(value, (end == std::string::npos ? page.size() : end) - value);
        if (whole && isLocalLink(link)) {
            out.append(page.substr(copied, value - copied));
            out += prefix;
            copied = value;
        }
        at = value;
    }
    out.append(page.substr(copied));
    return out;
}

std::vector<Status> PPT2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress) {
    std::vector<PageJob> inFolders;
    for (const PageJob& j : jobs) {
        const std::string folder = slideFolderOf(j.page);
        // The folder belongs to the page of that name, which this run writes anew.
        std::error_code ec;
        fs::remove_all(folder, ec);
        ignoreFailure(createFolders(folder));
        inFolders.push_back({j.source, pathJoin(folder, GetLastPart(j.page))});
    }
    std::vector<Status> results = office.convert(documentsOf(inFolders), OfficeExport::ImpressPages, progress);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!results[i]) {
            std::error_code ec;
            fs::remove(slideFolderOf(jobs[i].page), ec);  // only when the office left nothing in it
            continue;
        }
        Result<std::string> first = readFileBytes(inFolders[i].page);
        results[i] = first ? writeFileAtomic(jobs[i].page,
                                             linksIntoFolder(*first, GetLastPart(slideFolderOf(jobs[i].page))))
                           : Status(first.error());
    }
    return results;
}

}  // namespace velmo
