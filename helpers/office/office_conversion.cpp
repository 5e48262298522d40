#include "office_conversion.h"

#include <cctype>
#include <filesystem>
#include <set>

#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "platform/chm_project_scan.h"
#include "text/strings.h"

namespace velmo {
namespace fs = std::filesystem;


std::string filesFolderOf(const std::string& page) {
    const fs::path p(page);
    return (p.parent_path() / (p.stem().string() + "_files")).string();
}

std::string linksIntoFolder(std::string_view page, std::string_view folder) {
    const std::string prefix = percentEncoded(folder) + "/";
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
        // Only a whole attribute name inside a tag counts ("data-src=" is another attribute, and the
        // document's own text may say "href=" too).
        const std::size_t tagMark = found == 0 ? std::string::npos : page.find_last_of("<>", found - 1);
        const bool whole = found > 0 && std::isspace(static_cast<unsigned char>(page[found - 1])) &&
                           tagMark != std::string::npos && page[tagMark] == '<';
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

namespace {

// The office writes each page into its files folder, under the page's own name, so whatever it writes
// beside the page lands there too; the page itself then moves up, its links taken into the folder. A
// presentation's slide pages link back to the first page, so its copy stays in the folder.
std::vector<Status> pagesWithFilesFolders(OfficeSuite& office, const std::vector<PageJob>& jobs, OfficeExport format,
                                          const PageProgress& progress) {
    std::vector<OfficeDocument> documents;
    for (const PageJob& j : jobs) {
        const std::string folder = filesFolderOf(j.page);
        // The folder belongs to the page of that name, which this run writes anew.
        std::error_code ec;
        fs::remove_all(folder, ec);
        ignoreFailure(createFolders(folder));
        documents.push_back({j.source, pathJoin(folder, GetLastPart(j.page))});
    }
    std::vector<Status> results = office.convert(documents, format, progress);
    // Two documents of one base name share their page: the later one's, moved up once.
    std::set<std::string> moved;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const std::string folder = filesFolderOf(jobs[i].page);
        if (results[i] && !moved.insert(jobs[i].page).second) continue;
        if (results[i]) {
            Result<std::string> page = readFileBytes(documents[i].target);
            results[i] = page ? writeFileAtomic(jobs[i].page, linksIntoFolder(*page, GetLastPart(folder))) : Status(page.error());
            if (format != OfficeExport::ImpressPages) ignoreFailure(removeFileIfExists(documents[i].target));
        }
        std::error_code ec;
        fs::remove(folder, ec);  // only when nothing came along
    }
    return results;
}

}  // namespace

std::vector<Status> DOC2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress) {
    return pagesWithFilesFolders(office, jobs, OfficeExport::WriterPage, progress);
}

std::vector<Status> XLS2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress) {
    return pagesWithFilesFolders(office, jobs, OfficeExport::CalcPage, progress);
}

std::vector<Status> PPT2HTML(OfficeSuite& office, const std::vector<PageJob>& jobs, const PageProgress& progress) {
    return pagesWithFilesFolders(office, jobs, OfficeExport::ImpressPages, progress);
}

}  // namespace velmo
