#include "office_helper.h"

#include "ebook/make_chm.h"
#include "ebook/style_files.h"
#include "engine/conversion_request.h"
#include "engine/run_files.h"
#include "handoff/handoff_files.h"
#include "helper_run.h"
#include "office_conversion.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "platform/chm_compiler.h"
#include "text/strings.h"

namespace velmo {
namespace {

struct ApplicationTraits {
    std::vector<Status> (*convert)(OfficeSuite&, const std::vector<PageJob>&, const PageProgress&);
    const char* ebookFlag;
};

ApplicationTraits traitsOf(OfficeApplication application) {
    switch (application) {
        case OfficeApplication::Word: return {DOC2HTML, "res/gebook.chk"};
        case OfficeApplication::Excel: return {XLS2HTML, "res/gebook3.chk"};
        case OfficeApplication::PowerPoint: return {PPT2HTML, "res/gebook2.chk"};
    }
    return {DOC2HTML, "res/gebook.chk"};
}

// Every file of the result folder becomes an entry. When the e-book is made, only it is kept; when the
// compiler fails, the pages stay where they are, so the conversion is not lost with the book.
void buildEbook(const ProgramFolder& folder, const std::string& saveFolder, const std::string& resultFolder,
                bool laterOfficeVersions) {
    PageList pages{resultFolder, listFileNames(resultFolder), {}};
    ChmcmdCompiler compiler;
    const MakeChmResult made = MakeChm(folder, pages, laterOfficeVersions ? ProjectWriter::HelperLater : ProjectWriter::Helper2000,
                                       compiler);
    ClearProjectFiles(resultFolder);
    const std::string book = saveFolder + kCompiledBookName;
    if (made.book.empty() || !made.compiled || !copyFileReplacing(made.book, book).ok()) {
        ignoreFailure(removeFileIfExists(resultFolder + kCompiledBookName));
        helper::openFolder(resultFolder);
        return;
    }
    helper::deleteFilesIn(resultFolder);
    helper::showBook(book);
}

}  // namespace

int runOfficeHelper(OfficeApplication application, bool laterOfficeVersions) {
    helper::endWorkOnTermination();
    const ProgramFolder folder = helper::programFolder();
    const std::optional<HandOffJob> job = takeHandOffJob(folder);
    if (!job) return 0;
    const std::string saveFolder = job->target;
    const std::string resultFolder = resultFolderOf(saveFolder);
    ignoreFailure(createFolders(resultFolder));

    std::vector<PageJob> jobs;
    // Each document's page takes the name a run would give it, so two of one base name keep two pages.
    const RunFiles pages = helperPageNames(job->documents);
    for (std::size_t i = 0; i < pages.size(); ++i) jobs.push_back({job->documents[i], resultFolder + pages[i].base + ".htm"});
    const std::string title = std::string("C") + (application == OfficeApplication::PowerPoint && !laterOfficeVersions ? ":" : ";") +
                              "\\WINDOWS\\SYSTEM\\QuibVelmo.EXE ";
    OfficeSuite office(officeSuiteOptionsFromEnvironment());
    const ApplicationTraits traits = traitsOf(application);
    const std::vector<Status> converted = traits.convert(office, jobs, [&](std::size_t index, bool finished) {
        const std::string n = std::to_string(index + 1);
        helper::progressTitle(title + (finished ? " 第 " + n + " 个处理完毕！" : "正在处理第 " + n + " 个"));
    });

    if (const std::string flag = folder.path(traits.ebookFlag); FileExists(flag)) {
        ignoreFailure(removeFileIfExists(flag));
        buildEbook(folder, saveFolder, resultFolder, laterOfficeVersions);
    } else {
        helper::openFolder(resultFolder);
    }
    int failures = 0;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        if (converted[i]) continue;
        helper::progressTitle(jobs[i].source + ": " + converted[i].error().message);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace velmo
