#include "platform/velmo_chm_compiler.h"

#include <charconv>
#include <filesystem>
#include <set>

#include "chm/chm_writer.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/strings.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

// "Language=0x804 中文(中国)": the number before the blank.
std::uint32_t languageOf(std::string_view value, std::uint32_t fallback) {
    value = trimSpaces(value);
    int base = 10;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        base = 16;
        value.remove_prefix(2);
    }
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id, base);
    return error == std::errc() && end != value.data() ? id : fallback;
}

}  // namespace

ChmProjectSettings projectSettings(const ChmProject& project) {
    ChmProjectSettings s;
    s.system.compiledFile = fs::path(project.compiledFile).stem().string();
    std::string section;
    for (const std::string& raw : project.lines) {
        const std::string_view line = trimSpaces(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = toLowerAscii(std::string(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (section == "windows") {
            if (std::optional<chm::ChmWindow> w = chm::parseWindowLine(line)) s.windows.push_back(std::move(*w));
            continue;
        }
        if (section != "options") continue;
        const std::string key = toLowerAscii(std::string(trimSpaces(line.substr(0, equals))));
        const std::string value(trimSpaces(line.substr(equals + 1)));
        if (key == "contents file") s.system.contentsFile = value;
        else if (key == "index file") s.system.indexFile = value;
        else if (key == "default topic") s.system.defaultTopic = value;
        else if (key == "title") s.system.title = value;
        else if (key == "default window") s.system.defaultWindow = value;
        else if (key == "default font") s.system.defaultFont = value;
        else if (key == "language") s.system.languageId = languageOf(value, s.system.languageId);
        else if (key == "full-text search") s.system.fullTextSearch = equalsIgnoreCase(value, "yes");
    }
    return s;
}

Status VelmoChmCompiler::compile(std::string_view projectFile) {
    const ChmProject project = readChmProject(projectFile);
    if (project.lines.empty()) return Error{"cannot read the project " + std::string(projectFile)};
    if (project.compiledFile.empty()) return Error{"the project names no compiled file"};
    ChmProjectSettings settings = projectSettings(project);
    settings.system.timestamp = static_cast<std::uint32_t>(std::time(nullptr));

    std::vector<chm::ChmFile> files;
    const chm::ChmWindowFiles windows = chm::windowFiles(settings.windows);
    files.push_back({"/#SYSTEM", chm::systemFileBytes(settings.system), chm::ChmSection::Uncompressed});
    files.push_back({"/#WINDOWS", windows.windows, chm::ChmSection::Compressed});
    files.push_back({"/#STRINGS", windows.strings, chm::ChmSection::Compressed});

    // The contents and index files go in first: a viewer reads them before any page.
    std::vector<std::string> names;
    for (const std::string& sitemap : {settings.system.contentsFile, settings.system.indexFile})
        if (!sitemap.empty()) names.push_back(sitemap);
    for (std::string& name : projectFiles(project)) names.push_back(std::move(name));

    std::set<std::string> seen;
    for (const std::string& name : names) {
        const std::string inBook = "/" + fs::path(name).lexically_normal().generic_string();
        if (!seen.insert(toLowerAscii(inBook)).second) continue;
        Result<std::string> bytes = readFileBytes(pathJoin(project.folder, name));
        if (!bytes) return Error{"cannot read " + name + ": " + bytes.error().message, bytes.error().code};
        files.push_back({inBook, std::move(bytes).value(), chm::ChmSection::Compressed});
    }
    chm::ChmWriteOptions options;
    options.languageId = settings.system.languageId;
    return chm::writeChmFile(project.compiledFile, std::move(files), options);
}

}  // namespace velmo
