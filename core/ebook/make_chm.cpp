#include "ebook/make_chm.h"

#include "ebook/project_files.h"
#include "ebook/style_files.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "settings/decoration_settings.h"
#include "settings/settings_files.h"
#include "text/strings.h"
#include "text/text_files.h"

namespace velmo {
namespace {

struct Entry {
    std::string path;
    std::string base;
    std::string ext;
};

}  // namespace

MakeChmResult MakeChm(const ProgramFolder& folder, const PageList& pages, ProjectWriter writer, ChmCompiler& compiler) {
    MakeChmResult result;
    const std::string projectFolder = withTrailingSeparator(pages.folder);
    const bool helper = writer == ProjectWriter::HelperLater || writer == ProjectWriter::Helper2000;
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < pages.names.size(); ++i) {
        if (!helper && i < pages.selected.size() && !pages.selected[i]) continue;
        const std::string path = projectFolder + pages.names[i];
        entries.push_back({path, GetBaseName(path).value_or(std::string()), GetExtension(path)});
    }
    if (entries.empty()) return result;

    // The file-name rule: with the marker file, entries are named by base name instead of page title.
    auto byRule = [&](const Entry& e) {
        if (!helper && FileExists(folder.path(settings_files::kFileNameAsTitle))) return e.base;
        return GetPageTitle(e.path);
    };

    std::string links;
    for (const Entry& e : entries) {
        if (isBlank(e.base)) break;  // the link list ends at the first page without a base name
        links += ebookIndexLink(e.base + "." + e.ext, byRule(e));
    }
    // Every step is tried; the compiler runs only on a whole project, so the first failure is what is told.
    Status written = writeProjectText(projectFolder + "0quibvelmo.htm", ebookIndexPageText(links, writer));
    keepFirstFailure(written, moveNoticePages(folder.path("res/temp"), projectFolder));
    keepFirstFailure(written, CopyStyleFiles(folder, projectFolder));

    std::vector<SitemapEntry> contents, index;
    for (const Entry& e : entries) {
        contents.push_back({byRule(e), e.base + "." + e.ext});
        index.push_back({GetPageTitle(e.path), e.base + "." + e.ext});
    }
    const std::string compiledFile = writer == ProjectWriter::MakeChm ? std::string(kCompiledBookName)
                                                                      : projectFolder + kCompiledBookName;
    keepFirstFailure(written,
                     writeProjectFiles(projectFolder, contents, index, readEbookTitle(folder), compiledFile, writer));

    result.book = projectFolder + kCompiledBookName;
    result.compiled = written.ok() ? compiler.compile(projectFolder + kProjectFileName) : written;
    return result;
}

}  // namespace velmo
