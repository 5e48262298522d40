#include "ebook/decompile.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/error.h"
#include "frontend.h"
#include "paths/confined_folder.h"
#include "paths/file_ops.h"
#include "platform/chm_reader.h"
#include "text/charset_guess.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace velmo {

namespace {

// The entry's folders and file name below the target, or nothing when the name may not be written.
// Every name of a book starts at its root "/"; a name that still starts with a separator after it is
// absolute, and empty parts further on are only doubled separators.
std::optional<std::vector<std::string>> partsBelowTarget(const std::string& name) {
    if (name.find('\0') != std::string::npos) return std::nullopt;
    // Books store names in UTF-8 or, from older compilers, in code page 936; control characters never
    // reach a file name.
    const std::string decoded = withoutControlCharacters(readsAsUtf8(name) ? toValidUtf8(name) : cp936ToUtf8(name));
    std::string_view rest = decoded;
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    if (rest.empty() || rest.front() == '/' || rest.front() == '\\') return std::nullopt;
    std::vector<std::string> parts;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find_first_of("/\\"), rest.size());
        const std::string_view part = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (part.empty()) continue;
        if (part == "." || part == ".." || part.find(':') != std::string_view::npos) return std::nullopt;
        parts.emplace_back(part);
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

}  // namespace

std::string decompileTarget(const std::string& book) {
    const std::size_t slash = book.rfind('/');
    const std::string_view file = std::string_view(book).substr(slash == std::string::npos ? 0 : slash + 1);
    if (file.size() > 4 && equalsIgnoreCase(file.substr(file.size() - 4), ".chm"))
        return book.substr(0, book.size() - 4);
    return book + "_files";
}

Result<DecompileReport> decompileEbook(const std::string& book, const std::string& targetFolder, Frontend& frontend) {
    Result<ChmReader> reader = ChmReader::open(book);
    if (!reader) return reader.error();
    if (Status s = createFolders(targetFolder); !s) return s.error();
    Result<ConfinedFolder> target = ConfinedFolder::open(targetFolder);
    if (!target) return target.error();
    if (!target->isEmpty() &&
        !frontend.confirm("文件夹 " + targetFolder + " 不是空的, 电子书的文件将写入其中并替换同名文件。继续吗?",
                          MessageIcon::Question))
        return makeError("未反编译: 目标文件夹不是空的: " + targetFolder);

    // The compressed section decodes forwards; reading the entries in the order their data lies
    // decodes it once instead of once per jump back.
    std::vector<const ChmEntry*> order;
    for (const ChmEntry& entry : reader->entries())
        if (!entry.isFolder && !entry.isSystem) order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [](const ChmEntry* a, const ChmEntry* b) {
        return a->section != b->section ? a->section < b->section : a->offset < b->offset;
    });

    DecompileReport report;
    for (const ChmEntry* entry : order) {
        const std::optional<std::vector<std::string>> parts = partsBelowTarget(entry->name);
        if (!parts) {
            report.refused.push_back(entry->name);
            continue;
        }
        Result<std::string> data = reader->read(*entry);
        if (!data) {
            report.damaged.push_back({entry->name, data.error().message});
            continue;
        }
        Status written = target->writeFile(*parts, *data);
        if (written)
            ++report.written;
        else if (written.error().code == ELOOP)
            report.refused.push_back(entry->name);
        else
            report.failed.push_back({entry->name, written.error().message});
    }
    return report;
}

}  // namespace velmo
