#include "platform/chm_compiler.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "platform/chm_project_scan.h"
#include "platform/process.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "webtext/page_recode.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

// A window line without blanks around the commas between its fields.
std::string tightWindowLine(const std::string& line) {
    const std::size_t eq = line.find('=');
    std::string out = line.substr(0, eq + 1);
    std::string field;
    bool quoted = false;
    auto flush = [&] { out += std::string(trimSpaces(field)); };
    for (char c : line.substr(eq + 1)) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            flush();
            out += ',';
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    flush();
    return out;
}

// The adjusted project: code page 936 text as the original, with the [FILES] names as the bytes of the
// names on disk.
std::string adjustedProject(const ChmProject& project, const std::string& outputName) {
    std::string text;
    std::string section;
    for (const std::string& line : project.lines) {
        const std::string_view trimmed = trimSpaces(line);
        if (!trimmed.empty() && trimmed.front() == '[') section = toLowerAscii(trimmed);
        if (startsWithIgnoreCase(line, "compiled file=")) {
            text += "compiled file=" + outputName + "\r\n";
            text += "Binary Index=No\r\n";
        } else if (section == "[windows]" && line.find('=') != std::string::npos) {
            text += tightWindowLine(line) + "\r\n";
        } else if (section != "[files]") {
            text += line + "\r\n";
        }
    }
    std::string bytes = utf8ToCp936(text);
    bytes += "\r\n[FILES]\r\n";
    for (const std::string& file : projectFiles(project)) bytes += file + "\r\n";
    return bytes;
}

std::string lastLine(const std::string& path) {
    const std::string log = ReadAllLines(path, TextEncoding::DetectUtf8);
    std::string last;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find("\r\n", start);
        const std::string line = log.substr(start, end - start);
        if (!isBlank(line) && line.find("chmcmd, a CHM compiler") == std::string::npos) last = line;
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return last;
}

// Viewers read a book's pages in the book's code page, whatever the pages declare: pages in another
// set go in as code page 936. A page that is a link (a web-page book's staging folder) is replaced by
// its converted copy, so the user's own page stays as it was.
Status fitPagesToBook(const ChmProject& project) {
    for (const std::string& file : projectFiles(project)) {
        const std::string ext = toLowerAscii(GetExtension(file));
        if (ext != "htm" && ext != "html") continue;
        if (Result<bool> recoded = recodePageToCp936(pathJoin(project.folder, file)); !recoded) return recoded.error();
    }
    return {};
}

Status moveFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return {};
    Status copied = copyFileReplacing(from, to);  // another file system
    ignoreFailure(removeFileIfExists(from));
    return copied;
}

}  // namespace

Status ChmcmdCompiler::compile(std::string_view projectFile) {
    if (!programExists(program_))
        return makeError("找不到电子书编译器 " + program_ + " (Debian 软件包 fp-utils)");
    if (!FileExists(projectFile)) return errorFromErrno(ENOENT, projectFile);
    const ChmProject project = readChmProject(projectFile);
    if (project.compiledFile.empty()) return makeError("工程文件中没有 compiled file= 一行: " + std::string(projectFile));

    const std::string stem = ".velmo-chmcmd-" + std::to_string(::getpid());
    const std::string adjusted = pathJoin(project.folder, stem + ".hhp");
    const std::string output = pathJoin(project.folder, stem + ".chm");
    const std::string log = (fs::temp_directory_path() / (stem + ".log")).string();
    auto cleanUp = [&] {
        ignoreFailure(removeFileIfExists(adjusted));
        ignoreFailure(removeFileIfExists(output));
        ignoreFailure(removeFileIfExists(log));
    };
    if (Status s = fitPagesToBook(project); !s) return s;
    if (Status s = writeFileAtomic(adjusted, adjustedProject(project, stem + ".chm")); !s) return s;

    Result<ProcessResult> run =
        runAndWait({program_, "--no-html-scan", stem + ".hhp"}, RunOptions{log, project.folder});
    std::error_code ec;
    const bool produced = FileExists(output) && fs::file_size(output, ec) > 0;
    if (!run || run->exitCode != 0 || !produced) {
        std::string why = !run ? run.error().message
                               : "电子书编译器出错" + (run->exitCode != 0 ? " (退出码 " + std::to_string(run->exitCode) + ")" : std::string(", 没有生成电子书"));
        if (run) {
            const std::string detail = lastLine(log);
            if (!detail.empty()) why += ": " + detail;
        }
        cleanUp();
        return makeError(why);
    }
    Status moved = moveFile(output, project.compiledFile);
    cleanUp();
    return moved;
}

}  // namespace velmo
