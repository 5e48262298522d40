// velmo-pack-library SOURCE DEST RUNTIME
// Builds the shipped library of the runtime tree from its editable source (install-src/): text files
// are written in code page 936 with CR LF, as the program reads them; every "<name>.html" below
// template/Text and template/Image becomes the template file <name>, scrambled with the library key
// of the runtime tree RUNTIME; pictures are copied as they are; every effect category below code/
// gets its empty preview folder. Refuses what would ship broken: text
// that is not UTF-8 or holds characters code page 936 cannot store, a template that does not split
// into three sections or lacks its companion style sheet, and a template subfolder of no template.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <system_error>

#include "common/error.h"
#include "library/library_folders.h"
#include "library/template_text.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "text/cp936.h"
#include "text/text_lines.h"
#include "text/utf8.h"

namespace fs = std::filesystem;
using namespace velmo;

namespace {

constexpr std::string_view kTemplateSuffix = ".html";

bool isPicture(const fs::path& path) {
    static const std::set<std::string> kPictures = {".jpg", ".jpeg", ".png", ".gif", ".svg", ".ico", ".webp"};
    return kPictures.count(path.extension().string()) > 0;
}

// The UTF-8 source as library text: CR LF line ends, nothing code page 936 would lose.
Result<std::string> libraryText(const fs::path& source) {
    Result<std::string> bytes = readFileBytes(source.string());
    if (!bytes) return bytes.error();
    if (!isValidUtf8(*bytes)) return makeError("不是 UTF-8 文本: " + source.string());
    for (std::size_t pos = 0; pos < bytes->size();) {
        const char32_t cp = nextCodePoint(*bytes, pos);
        if (cp >= 0x80 && !isDoubleByteInCp936(cp))
            return makeError("含有 GBK 以外的字符 U+" + std::to_string(static_cast<unsigned>(cp)) + ": " +
                             source.string());
    }
    return rejoinLines(*bytes, "\r\n");
}

Status packFile(const fs::path& source, const fs::path& dest) {
    if (Status s = createFolders(dest.parent_path().string()); !s) return s;
    if (isPicture(source)) return copyFileReplacing(source.string(), dest.string());
    Result<std::string> text = libraryText(source);
    if (!text) return text.error();
    return writeFileAtomic(dest.string(), utf8ToCp936(*text));
}

Status packTree(const fs::path& source, const fs::path& dest) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        if (Status s = packFile(it->path(), dest / fs::relative(it->path(), source)); !s) return s;
    }
    if (ec) return errorFromErrno(ec.value(), source.string());
    return {};
}

Status packTemplateKind(const fs::path& source, const fs::path& dest, const std::string& key) {
    std::set<std::string> ownedFolders{std::string(kPreviewInputFolderName)};
    for (const std::string& file : listFileNames(source.string())) {
        const fs::path sourcePath = source / file;
        if (!file.ends_with(kTemplateSuffix)) return makeError("模板源文件应以 .html 结尾: " + sourcePath.string());
        const std::string name = file.substr(0, file.size() - kTemplateSuffix.size());
        Result<std::string> text = libraryText(sourcePath);
        if (!text) return text.error();
        Result<TemplateSections> sections = templateFromSource(*text);
        if (!sections) return makeError(sections.error().message + ": " + sourcePath.string());
        const std::optional<std::string> companion = companionFolderOf(source.string(), name);
        if (!companion || !FileExists(pathJoin(*companion, kCompanionStyleSheetName)))
            return makeError("模板缺少样式文件夹中的 style.css: " + sourcePath.string());
        if (Status s = createFolders(dest.string()); !s) return s;
        if (Status s = writeTemplateFile((dest / name).string(), *sections, key); !s) return s;
        ownedFolders.insert(GetLastPart(*companion));
    }
    for (const std::string& folder : listFolderNames(source.string())) {
        if (!ownedFolders.count(folder)) return makeError("这个文件夹不属于任何模板: " + (source / folder).string());
        if (Status s = packTree(source / folder, dest / folder); !s) return s;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    auto fail = [](const std::string& message) {
        std::cerr << "velmo-pack-library: " << message << '\n';
        return 1;
    };
    if (argc != 4) return fail("用法: velmo-pack-library SOURCE DEST RUNTIME");
    const fs::path source = argv[1], dest = argv[2];
    const Result<std::string> key = libraryKey(ProgramFolder(argv[3]));
    if (!key) return fail(key.error().message);

    std::error_code ec;
    fs::remove_all(dest, ec);  // the destination holds only what this tool made before
    for (const std::string& top : listFolderNames(source.string())) {
        const Status packed = top == "template" ? Status() : packTree(source / top, dest / top);
        if (!packed) return fail(packed.error().message);
    }
    // Every effect category has its preview folder from the start.
    for (const std::string& category : listFolderNames((source / "code").string()))
        if (Status s = createFolders((dest / "code" / category / std::string(kScratchFolderName)).string()); !s)
            return fail(s.error().message);
    for (const TemplateKind kind : {TemplateKind::Text, TemplateKind::Image}) {
        const fs::path relative = fs::path("template") / std::string(templateKindName(kind));
        if (Status s = packTemplateKind(source / relative, dest / relative, *key); !s) return fail(s.error().message);
    }
    return 0;
}
