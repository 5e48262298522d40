#include "settings/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "settings/settings_files.h"
#include "settings/settings_save.h"
#include "text/cp936.h"
#include "text/strings.h"

namespace velmo {
namespace fs = std::filesystem;

namespace {

constexpr const char* kInstalledStamp = ".velmo-installed";

// Shipped files that hold place-holders for the user's machine.
bool isExpandedOnCopy(std::string_view relative) { return relative == settings_files::kMainRecord; }

// Files restored whenever they are missing: the settings and resources the program cannot work
// without. Library items (templates, style sheets, snippets) and the Office flag files are left
// alone once the user has removed them.
bool isRestoredWhenMissing(std::string_view relative) {
    auto under = [&](std::string_view folder) { return relative.substr(0, folder.size()) == folder; };
    if (under("cfg/") || under("res/")) return true;
    return relative == settings_files::kLinksPerRow || relative == "css/test/0quibvelmo.htm" ||
           under("template/Text/preview/") || under("template/Image/preview/") || relative == "VelmoHelp.chm";
}

// The main window's own settings files carry the write protection between uses.
bool isProtectedSettingsFile(std::string_view relative) {
    for (int type = 0; type < settings_files::kConverTypeCount; ++type)
        if (relative == settings_files::suffixList(type)) return true;
    return relative == settings_files::kWidthChoices || relative == settings_files::kMainRecord ||
           relative == settings_files::kTopCode || relative == settings_files::kBottomCode ||
           relative == settings_files::kImageCaptions || relative == settings_files::kEffectChoice;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    std::string h = home && *home ? home : "/";
    if (h.size() > 1 && h.back() == kPathSeparator) h.pop_back();
    return h;
}

Status installFile(const fs::path& source, std::string_view relative, const ProgramFolder& folder) {
    const std::string target = folder.path(relative);
    if (Status s = createFolders(fs::path(target).parent_path().string()); !s) return s;
    Status copied;
    if (isExpandedOnCopy(relative)) {
        Result<std::string> bytes = readFileBytes(source.string());
        if (!bytes) return bytes.error();
        copied = writeFileAtomic(target, utf8ToCp936(expandShippedText(cp936ToUtf8(*bytes), folder)));
    } else {
        copied = copyFileReplacing(source.string(), target);
    }
    if (!copied) return copied;
    if (isProtectedSettingsFile(relative)) ignoreFailure(setWriteProtected(target, true));
    return {};
}

}  // namespace

ProgramFolder::ProgramFolder(std::string root, std::string runtimeTree)
    : root_(std::move(root)), runtimeTree_(std::move(runtimeTree)) {
    while (root_.size() > 1 && root_.back() == kPathSeparator) root_.pop_back();
}

std::string ProgramFolder::path(std::string_view relative) const { return pathJoin(root_, relative); }

std::string ProgramFolder::shippedPath(std::string_view relative) const {
    return runtimeTree_.empty() ? std::string() : pathJoin(runtimeTree_, relative);
}

std::string programFolderFromEnvironment() {
    if (const char* v = std::getenv("VELMO_HOME"); v && *v) return v;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return pathJoin(xdg, "velmo");
    return pathJoin(homeFolder(), ".local/share/velmo");
}

std::string runtimeTreeFor(std::string_view executablePath) {
    if (const char* v = std::getenv("VELMO_RUNTIME"); v && *v) return v;
    std::error_code ec;
    fs::path exe = fs::canonical(fs::path(executablePath), ec);
    if (ec) exe = fs::absolute(fs::path(executablePath), ec);
    return (exe.parent_path().parent_path() / "share" / "velmo").string();
}

std::string expandShippedText(std::string_view text, const ProgramFolder& folder) {
    return replaceAll(replaceAll(text, "@VELMO_HOME@", folder.root()), "@HOME@", homeFolder());
}

Status prepareProgramFolder(const ProgramFolder& folder) {
    const std::string& runtimeTree = folder.runtimeTree();
    if (!FolderExists(runtimeTree))
        return makeError("找不到程序的运行文件夹: " + std::string(runtimeTree));
    if (Status s = createFolders(folder.root()); !s) return s;
    const bool firstUse = !FileExists(folder.path(kInstalledStamp));

    std::error_code ec;
    const fs::path base(runtimeTree);
    std::vector<std::pair<fs::path, std::string>> files;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string relative = fs::relative(it->path(), base, ec).generic_string();
        if (it->is_directory()) {
            if (firstUse || isRestoredWhenMissing(relative + "/"))
                if (Status s = createFolders(folder.path(relative)); !s) return s;
        } else if (firstUse || isRestoredWhenMissing(relative)) {
            files.emplace_back(it->path(), relative);
        }
    }
    if (ec) return errorFromErrno(ec.value(), runtimeTree);

    std::vector<std::pair<fs::path, std::string>> missing;
    for (const auto& [source, relative] : files)
        if (!fs::exists(fs::path(folder.path(relative)), ec)) missing.emplace_back(source, relative);
    // Restoring a settings file is a save of settings like any other: it takes its turn with them.
    std::optional<SettingsSave> save;
    for (const auto& [source, relative] : missing)
        if (!save && relative.starts_with("cfg/")) save.emplace(folder);
    for (const auto& [source, relative] : missing)
        if (Status s = installFile(source, relative, folder); !s) return s;
    // Working folders the e-book builds stage their files in; empty, so the runtime tree cannot carry them.
    for (const char* working : {"res/temp", "res/tarnexres"})
        if (Status s = createFolders(folder.path(working)); !s) return s;
    if (firstUse) return writeFileAtomic(folder.path(kInstalledStamp), "1\n");
    return {};
}

}  // namespace velmo
