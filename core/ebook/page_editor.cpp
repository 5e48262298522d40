#include "ebook/page_editor.h"

#include <algorithm>

#include "paths/file_ops.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_lines.h"
#include "text/utf8.h"

namespace velmo {
namespace {

Status writeLike(const EditedPage& page, const std::string& path, const std::string& text) {
    std::string bytes = page.utf8 ? text : utf8ToCp936(text);
    bytes += kCrLf;
    return writeFileAtomic(path, bytes);
}

}  // namespace

EditedPage openPageForEditing(const std::string& path) {
    EditedPage page{path, {}, false};
    Result<std::string> bytes = readFileBytes(path);
    if (!bytes) return page;  // an unreadable file opens as an empty text
    const std::string_view body = startsWithUtf8Bom(*bytes) ? std::string_view(*bytes).substr(3) : std::string_view(*bytes);
    page.utf8 = isValidUtf8(body) && !std::all_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    page.text = rejoinLines(decodeText(*bytes, TextEncoding::DetectUtf8), kCrLf);
    return page;
}

Status savePageFromEditor(const EditedPage& page, const std::string& text) { return writeLike(page, page.path, text); }

std::string previewPathOf(const std::string& path) { return path + "tarnextest.html"; }

Status writePreview(const EditedPage& page, const std::string& text) {
    return writeLike(page, previewPathOf(page.path), text);
}

void removePreview(const EditedPage& page) { ignoreFailure(removeFileIfExists(previewPathOf(page.path))); }

}  // namespace velmo
