#include "platform/chm_project_scan.h"

#include <filesystem>
#include <set>

#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

std::string valueAfter(std::string_view line, std::string_view key) {
    return std::string(trimSpaces(line.substr(key.size())));
}

// The quoted and plain fields of the window line.
std::vector<std::string> windowFields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line.substr(line.find('=') + 1)) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back().push_back(c);
    }
    for (std::string& f : fields) f = std::string(trimSpaces(f));
    return fields;
}

// The Local values of a sitemap file.
std::vector<std::string> sitemapLocals(const std::string& path) {
    std::vector<std::string> locals;
    const std::string text = ReadAllLines(path, TextEncoding::DetectUtf8);
    const std::string key = "name=\"Local\" value=\"";
    for (std::size_t at = findIgnoreCase(text, key); at != std::string::npos; at = findIgnoreCase(text, key, at + 1)) {
        const std::size_t start = at + key.size();
        const std::size_t end = text.find('"', start);
        if (end != std::string::npos) locals.push_back(text.substr(start, end - start));
    }
    return locals;
}

std::string percentDecoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) && hex(s[i + 2])) {
            out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool isLocalLink(std::string_view v) {
    if (v.empty() || v[0] == '#' || v[0] == '/' || v.find("://") != std::string_view::npos) return false;
    for (std::string_view scheme : {"mailto:", "javascript:", "data:", "ms-its:", "mk:@"})
        if (startsWithIgnoreCase(v, scheme)) return false;
    return true;
}

class ProjectCollector {
public:
    explicit ProjectCollector(const std::string& folder) : root_(fs::path(folder).lexically_normal()) {}

    // Adds a file given relative to a folder of the project, when it exists inside the project.
    void add(const fs::path& base, const std::string& link) {
        for (const std::string& candidate : {link, percentDecoded(link)}) {
            const fs::path full = (base / candidate).lexically_normal();
            const auto rel = full.lexically_relative(root_);
            if (rel.empty() || *rel.begin() == "..") continue;
            if (!FileExists(full.string())) continue;
            if (seen_.insert(rel.generic_string()).second) {
                files_.push_back(rel.generic_string());
                queue_.push_back(full);
            }
            return;
        }
    }

    // Follows the links of every page and style sheet taken in, until nothing new turns up.
    void followLinks() {
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const fs::path page = queue_[i];
            const std::string ext = toLowerAscii(page.extension().string());
            if (ext != ".htm" && ext != ".html" && ext != ".css") continue;
            Result<std::string> text = readTextFile(page.string(), TextEncoding::DetectUtf8);
            if (!text) continue;
            for (const std::string& link : localLinks(*text)) add(page.parent_path(), link);
        }
    }

    const fs::path& root() const { return root_; }
    std::vector<std::string> files() const { return files_; }

private:
    fs::path root_;
    std::set<std::string> seen_;
    std::vector<std::string> files_;
    std::vector<fs::path> queue_;
};

}  // namespace

ChmProject readChmProject(std::string_view projectFile) {
    ChmProject p;
    p.folder = fs::path(projectFile).parent_path().string();
    forEachLine(ReadAllLines(projectFile), [&](std::string_view line) { p.lines.emplace_back(line); });
    for (const std::string& line : p.lines) {
        if (startsWithIgnoreCase(line, "compiled file=")) {
            const std::string value = valueAfter(line, "compiled file=");
            p.compiledFile = fs::path(value).is_absolute() ? value : pathJoin(p.folder, value);
        }
    }
    return p;
}

std::vector<std::string> localLinks(std::string_view text) {
    std::vector<std::string> links;
    const std::string lower = toLowerAscii(text);
    for (std::string_view attr : {"src=", "href=", "background="}) {
        for (std::size_t at = lower.find(attr); at != std::string::npos; at = lower.find(attr, at + 1)) {
            std::size_t start = at + attr.size();
            while (start < text.size() && text[start] == ' ') ++start;
            if (start >= text.size()) break;
            const char quote = text[start];
            std::size_t end;
            if (quote == '"' || quote == '\'') {
                end = text.find(quote, ++start);
            } else {
                end = text.find_first_of(" >\r\n\t", start);
            }
            if (end == std::string::npos) end = text.size();
            std::string value(trimSpaces(text.substr(start, end - start)));
            value = value.substr(0, value.find_first_of("?#"));
            if (isLocalLink(value)) links.push_back(value);
        }
    }
    for (std::size_t at = lower.find("url("); at != std::string::npos; at = lower.find("url(", at + 1)) {
        const std::size_t end = text.find(')', at);
        if (end == std::string::npos) break;
        std::string value(trimSpaces(text.substr(at + 4, end - at - 4)));
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
        value = value.substr(0, value.find_first_of("?#"));
        if (isLocalLink(value)) links.push_back(value);
    }
    return links;
}

std::vector<std::string> projectFiles(const ChmProject& project) {
    ProjectCollector files(project.folder);
    const fs::path root = files.root();
    std::vector<std::string> sitemaps;
    for (const std::string& line : project.lines) {
        if (startsWithIgnoreCase(line, "default topic=")) files.add(root, valueAfter(line, "default topic="));
        if (startsWithIgnoreCase(line, "contents file=")) sitemaps.push_back(valueAfter(line, "contents file="));
        if (startsWithIgnoreCase(line, "index file=")) sitemaps.push_back(valueAfter(line, "index file="));
        if (line.find("=\"") != std::string::npos && line.find(",\"") != std::string::npos) {
            const std::vector<std::string> fields = windowFields(line);
            for (std::size_t i = 3; i < fields.size() && i <= 8; ++i)
                if (fields[i].find('.') != std::string::npos) files.add(root, fields[i]);
        }
    }
    for (const std::string& sitemap : sitemaps)
        for (const std::string& local : sitemapLocals(pathJoin(project.folder, sitemap))) files.add(root, local);
    // Numbered style resources sit beside the pages whether a page links them or not.
    for (const std::string& name : listFileNames(project.folder))
        if (startsWithIgnoreCase(name, "qrzebook")) files.add(root, name);
    files.followLinks();
    return files.files();
}

}  // namespace velmo
