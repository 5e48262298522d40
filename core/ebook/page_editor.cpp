#include "ebook/page_editor.h"

#include "paths/file_ops.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_lines.h"
#include "text/text_files.h"
#include "text/utf8.h"
#include "webtext/page_charset.h"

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
    page.utf8 = pageReadsAsUtf8(*bytes);
    page.text = rejoinLines(page.utf8 ? decodeText(*bytes, TextEncoding::DetectUtf8) : cp936ToUtf8(*bytes), kCrLf);
    return page;
}

Status savePageFromEditor(const EditedPage& page, const std::string& text) { return writeLike(page, page.path, text); }

std::string previewPathOf(const std::string& path) { return path + "tarnextest.html"; }

Status writePreview(const EditedPage& page, const std::string& text) {
    return writeLike(page, previewPathOf(page.path), text);
}

void removePreview(const EditedPage& page) { ignoreFailure(removeFileIfExists(previewPathOf(page.path))); }

}  // namespace velmo
