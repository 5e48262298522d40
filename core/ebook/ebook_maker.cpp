#include "ebook/ebook_maker.h"

#include <filesystem>
#include <random>

#include "common/error.h"
#include "ebook/project_files.h"
#include "ebook/style_files.h"
#include "engine/conversion_request.h"
#include "engine/result_folder.h"
#include "engine/save_folder_claim.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "settings/decoration_settings.h"
#include "text/list_helpers.h"
#include "text/strings.h"
#include "text/text_files.h"

namespace velmo {
namespace fs = std::filesystem;

std::string makerPattern(bool mhtOnly) { return mhtOnly ? "*.mht" : "*.html;*.htm;*.mht"; }

std::vector<std::string> searchPages(const std::string& folder, bool mhtOnly, const std::function<bool()>& keepGoing) {
    const std::string pattern = makerPattern(mhtOnly);
    std::vector<std::string> pages;
    for (const std::string& file : ListFolderTree(folder, keepGoing).files)
        if (matchesSuffixPattern(GetLastPart(file), pattern)) pages.push_back(file);
    return pages;
}

void addDroppedPages(std::vector<std::string>& list, const std::vector<std::string>& dropped) {
    for (const std::string& path : dropped)
        if (!ListHasItem(path, list)) list.push_back(path);
}

std::string makerCopyName(const std::string& resultFolder, const std::string& page, const std::function<int()>& draw) {
    const std::string base = GetBaseName(page).value_or(std::string()), ext = GetExtension(page);
    std::string target = resultFolder + base + "." + ext;
    // Drawn again while taken, so no page's copy ever replaces another's.
    for (int tries = 0; FileExists(target) && tries < 10000; ++tries)
        target = resultFolder + base + std::to_string(draw()) + "." + ext;
    return target;
}

EbookReport generateEbook(const ProgramFolder& folder, const ConversionSettings& s, const std::vector<std::string>& pages,
                          bool mhtOnly, Frontend& frontend, EbookTools& tools) {
    EbookReport report;
    report.book = s.SavePath + kCompiledBookName;
    const std::optional<SaveFolderClaim> claim = claimSaveFolder(s.SavePath, frontend);
    if (!claim) {
        report.status = makeError(std::string(kRunInProgressMessage));
        return report;
    }
    const std::string result = resultFolderOf(s.SavePath);
    ignoreFailure(prepareResultFolder(s.SavePath));  // a folder that cannot be emptied fails where the maker writes
    if (pages.empty()) {
        report.status = makeError("列表中没有网页");
        return report;
    }

    frontend.setWaitCaption("正在初始化......");
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> number(10, 1009);
    // Every step is tried and the first failure told: the compiler would only complain of a missing file.
    Status written;
    for (const std::string& page : pages)
        keepFirstFailure(written, copyFileReplacing(page, makerCopyName(result, page, [&] { return number(rng); })));

    frontend.setWaitCaption("正在初步处理......");
    struct Entry {
        std::string path, base, ext;
    };
    std::vector<Entry> entries;
    const std::string pattern = makerPattern(mhtOnly);
    for (const std::string& name : listFileNames(result)) {
        if (!matchesSuffixPattern(name, pattern)) continue;
        const std::string path = pathJoin(result, name);
        entries.push_back({path, GetBaseName(path).value_or(std::string()), GetExtension(path)});
    }

    frontend.setWaitCaption("正在准备首页目录......");
    std::string links;
    for (const Entry& e : entries) {
        if (isBlank(e.base)) break;
        links += ebookIndexLink(e.base + "." + e.ext, GetPageTitle(e.path));
    }
    keepFirstFailure(written,
                     writeProjectText(result + "0quibvelmo.htm", ebookIndexPageText(links, ProjectWriter::EbookMaker)));

    keepFirstFailure(written, SetEbookStyle(folder, trimSpaces(s.EbookStyle)));
    keepFirstFailure(written, WriteNoticePages(result, s.AuthorLine, shortDateToday()));
    keepFirstFailure(written, moveNoticePages(result, folder.path("res/temp")));
    keepFirstFailure(written, CopyStyleFiles(folder, result));

    frontend.setWaitCaption("正在处理文件......");
    std::vector<SitemapEntry> contents, index;
    for (const Entry& e : entries) {
        contents.push_back({GetPageTitle(e.path), e.base + "." + e.ext});
        index.push_back({e.base, e.base + "." + e.ext});
    }
    // The title is the one given now (the main window's, or the command line's), not a title file an
    // earlier build left; it goes through the title file for the length rule every build applies.
    keepFirstFailure(written, writeEbookTitle(folder, s.EbookTitle));
    keepFirstFailure(written, writeProjectFiles(result, contents, index, readEbookTitle(folder),
                                                s.SavePath + kCompiledBookName, ProjectWriter::EbookMaker));
    // The generated notice pages replace the default ones copied with the style files.
    keepFirstFailure(written, moveNoticePages(folder.path("res/temp"), result));

    frontend.setWaitCaption("正在生成,请耐心等候......");
    if (Status compiled = written.ok() ? tools.compiler.compile(result + kProjectFileName) : written; !compiled) {
        frontend.endWait();
        frontend.showMessage(MessageIcon::Critical, "电子书没有生成:\r\n\r\n" + compiled.error().message);
        report.status = compiled;
        return report;
    }
    ignoreFailure(removeFolderFiles(result));
    std::error_code ec;
    fs::remove(result, ec);
    frontend.setWaitCaption("祝贺你,处理完毕！");
    frontend.endWait();
    report.built = true;
    ignoreFailure(tools.viewer.show(report.book));
    return report;
}

}  // namespace velmo
