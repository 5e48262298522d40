// Builds VelmoHelp.chm from the help pages with Velmo's own project writer and compiler.
// Usage: velmo_make_help HELP_SOURCE_FOLDER OUTPUT_CHM
#include <filesystem>
#include <iostream>

#include "ebook/project_files.h"
#include "ebook/style_files.h"
#include "engine/page_encoding.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "platform/chm_compiler.h"
#include "text/strings.h"
#include "text/text_files.h"

namespace fs = std::filesystem;
using namespace velmo;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velmo_make_help HELP_SOURCE_FOLDER OUTPUT_CHM\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = fs::absolute(argv[2]).string();
    std::string work = (fs::temp_directory_path() / "velmo-help-XXXXXX").string();
    if (!::mkdtemp(work.data())) return 1;

    std::vector<SitemapEntry> entries;
    std::string links;
    for (const std::string& name : listFileNames(source)) {
        const std::string from = pathJoin(source, name);
        const std::string to = pathJoin(work, name);
        if (GetExtension(name) != "htm") {
            if (!copyFileReplacing(from, to).ok()) return 1;
            continue;
        }
        // The sources are UTF-8; the book's pages are code page 936, as they declare.
        Result<std::string> text = readTextFile(from, TextEncoding::DetectUtf8);
        if (!text || !writeFileAtomic(to, encodePage(*text, "gb2312")).ok()) return 1;
        if (name == kWelcomePageName) continue;
        entries.push_back({GetPageTitle(to), name});
        links += ebookIndexLink(name, entries.back().title);
    }
    Status written =
        writeProjectText(pathJoin(work, "0quibvelmo.htm"), ebookIndexPageText(links, ProjectWriter::MakeChm));
    keepFirstFailure(written, WriteNoticePages(work, "Velmo 开发组", shortDateToday()));
    keepFirstFailure(written,
                     writeProjectFiles(work, entries, entries, "Velmo V1.3.4 帮助", output, ProjectWriter::MakeChm));

    ChmcmdCompiler compiler;
    const Status compiled = written.ok() ? compiler.compile(pathJoin(work, kProjectFileName)) : written;
    std::error_code ec;
    fs::remove_all(work, ec);
    if (!compiled) {
        std::cerr << "velmo_make_help: " << compiled.error().message << '\n';
        return 1;
    }
    return 0;
}
