#include "ebook/ebook_build.h"

#include <filesystem>
#include <random>

#include "common/error.h"
#include "ebook/make_chm.h"
#include "ebook/project_files.h"
#include "ebook/style_files.h"
#include "engine/conversion_request.h"
#include "engine/result_folder.h"
#include "engine/run_files.h"
#include "engine/txt2html.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "settings/decoration_settings.h"
#include "text/strings.h"
#include "text/text_files.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

void removeFolderWithFiles(const std::string& folder) {
    ignoreFailure(removeFolderFiles(folder));
    std::error_code ec;
    fs::remove(folder, ec);
}

EbookReport failed(Frontend& frontend, EbookReport report, const Error& error) {
    frontend.endWait();
    std::string text = "电子书没有生成:\r\n\r\n" + error.message;
    if (!report.keptPages.empty()) text += "\r\n\r\n转换好的网页保留在 " + report.keptPages;
    frontend.showMessage(MessageIcon::Critical, text);
    report.status = error;
    return report;
}

EbookReport finish(Frontend& frontend, EbookTools& tools, EbookReport report) {
    frontend.setWaitCaption("处理完毕!");
    frontend.endWait();
    report.built = true;
    ignoreFailure(tools.viewer.show(report.book));
    return report;
}

// Web pages are compiled where they stand in the book's own staging folder: links to everything
// beside the selected pages, so the pages find their pictures, while the project files land in the
// staging folder and never over a file of the user's that happens to share a name with one.
EbookReport buildFromWebPages(const ProgramFolder& folder, const ConversionSettings& s,
                              const std::vector<std::string>& files, Frontend& frontend, EbookTools& tools) {
    EbookReport report;
    report.book = s.SavePath + kCompiledBookName;
    frontend.setWaitCaption("正在生成,耗时较长,请耐心等候......");
    if (Status style = SetEbookStyle(folder, trimSpaces(s.EbookStyle)); !style)
        return failed(frontend, report, style.error());

    std::random_device random;
    const std::string staging = folder.path("res/temp/ebook-" + std::to_string(random()));
    if (Status made = createFolders(staging); !made) return failed(frontend, report, made.error());
    PageList pages{staging, {}, {}};
    for (const std::string& file : files) {
        const fs::path source(file);
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(source.parent_path(), ec)) {
            const fs::path link = fs::path(staging) / entry.path().filename();
            if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(entry.path(), link, ec);
        }
        pages.names.push_back(source.filename().string());
    }
    const MakeChmResult made = MakeChm(folder, pages, ProjectWriter::MakeChm, tools.compiler);
    ClearProjectFiles(staging);
    Status copied = made.compiled.ok() ? copyFileReplacing(made.book, report.book) : made.compiled;
    std::error_code ec;
    fs::remove_all(staging, ec);  // links and our own files only
    if (!copied) return failed(frontend, report, copied.error());
    // The result folder only held the notice pages on their way; an empty one is no result of the build.
    fs::remove(resultFolderOf(s.SavePath), ec);
    return finish(frontend, tools, report);
}

EbookReport buildFromConversion(const ProgramFolder& folder, const ConversionSettings& s,
                                const std::vector<std::string>& files, Frontend& frontend, EbookTools& tools,
                                const SaveFolderClaim& claim) {
    EbookReport report;
    report.book = s.SavePath + kCompiledBookName;
    const std::string result = resultFolderOf(s.SavePath);
    frontend.setWaitCaption("正在进行初始化,请稍候......");
    if (Status style = SetEbookStyle(folder, trimSpaces(s.EbookStyle)); !style)
        return failed(frontend, report, style.error());

    NoDesktop noOpening;  // the marker makes the run skip its own opening anyway
    const RunReport run = Txt2Html(requestFromSettings(s, folder, files), folder, frontend, noOpening, claim);
    if (run.outcome == RunOutcome::Incomplete) {
        // A book with pages missing would pass for the whole book; the pages written stay for the user.
        report.keptPages = result;
        return failed(frontend, report, makeError(run.skipped.front()));
    }
    if (run.outcome != RunOutcome::Completed) {
        frontend.endWait();
        report.status = makeError("转换没有完成");
        return report;
    }
    frontend.setStatus(kDefaultStatusText, StatusTone::Normal);
    frontend.setWaitCaption("正在处理首页,请稍候......");
    Status written = moveNoticePages(folder.path("res/temp"), result);
    keepFirstFailure(written, CopyStyleFiles(folder, result));

    frontend.setWaitCaption("正在初步处理,请稍候......");
    std::vector<SitemapEntry> entries;
    for (const RunFile& f : makeRunFiles(files)) {
        const std::string name = s.ConverType == kTypeText ? GetTextTitle(f.path) : f.base;
        entries.push_back({name, f.base + ".htm"});
    }
    keepFirstFailure(written, writeProjectFiles(result, entries, entries, readEbookTitle(folder),
                                                s.SavePath + kCompiledBookName, ProjectWriter::MainWindowBuild));
    // The pages stay in either case, so the user keeps what was converted.
    report.keptPages = result;
    if (!written) return failed(frontend, report, written.error());

    frontend.setWaitCaption("正在生成,耗时较长,请耐心等候......");
    if (Status compiled = tools.compiler.compile(result + kProjectFileName); !compiled)
        return failed(frontend, report, compiled.error());
    report.keptPages.clear();
    removeFolderWithFiles(result);
    return finish(frontend, tools, report);
}

}  // namespace

EbookReport buildEbook(const ProgramFolder& folder, const ConversionSettings& s, const std::vector<std::string>& files,
                       Frontend& frontend, EbookTools& tools) {
    EbookReport report;
    report.book = s.SavePath + kCompiledBookName;
    // The whole build holds the save folder: its result folder is emptied and filled and its book replaced.
    const std::optional<SaveFolderClaim> claim = claimSaveFolder(s.SavePath, frontend);
    if (!claim) {
        report.status = makeError(std::string(kRunInProgressMessage));
        return report;
    }
    const std::string result = resultFolderOf(s.SavePath);
    ignoreFailure(writeEbookTitle(folder, s.EbookTitle));  // an unwritten title leaves the last one's
    ignoreFailure(prepareResultFolder(s.SavePath));  // a folder that cannot be emptied fails where the build writes
    Status staged = WriteNoticePages(result, s.AuthorLine, shortDateToday());
    if (files.empty()) {
        report.status = makeError("没有选择文件");
        return report;
    }
    keepFirstFailure(staged, moveNoticePages(result, folder.path("res/temp")));
    if (!staged) return failed(frontend, report, staged.error());
    ignoreFailure(setEbookMarker(folder));

    switch (s.ConverType) {
        case kTypeWebPage: return buildFromWebPages(folder, s, files, frontend, tools);
        case kTypeWord:
        case kTypeExcel:
        case kTypePowerPoint: {
            // Only the flag file's existence counts for the helper; its line is filler and a number.
            const char* flag = s.ConverType == kTypeWord ? "res/gebook.chk" : s.ConverType == kTypeExcel ? "res/gebook3.chk" : "res/gebook2.chk";
            std::random_device random;
            Status prepared = WriteTextFile(folder.path(flag), "Velmo e-book " + std::to_string(random() % 100000));
            keepFirstFailure(prepared, SetEbookStyle(folder, trimSpaces(s.EbookStyle)));
            if (!prepared) return failed(frontend, report, prepared.error());
            if (!tools.officeHandoff) return failed(frontend, report, makeError("没有可用的 Office 文档转换程序"));
            report.status = tools.officeHandoff(s.ConverType, *claim);
            report.built = report.status.ok();
            return report;
        }
        default:
            return buildFromConversion(folder, s, files, frontend, tools, *claim);
    }
}

}  // namespace velmo
