#include "webtext/page_recode.h"

#include <algorithm>

#include "paths/file_ops.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/utf8.h"
#include "webtext/page_charset.h"

namespace velmo {

std::string withDeclaredCharset(std::string_view html, std::string_view charset) {
    std::string out(html);
    if (const CharsetLabelSpan label = declaredCharsetSpan(html); label.found())
        return out.replace(label.begin, label.end - label.begin, charset);
    const std::string meta = "<META http-equiv=Content-Type content=\"text/html; charset=" + std::string(charset) + "\">";
    const std::size_t head = findIgnoreCase(html, "<head");
    const std::size_t after = head == std::string::npos ? std::string::npos : html.find('>', head);
    return out.insert(after == std::string::npos ? 0 : after + 1, meta);
}

std::optional<std::string> pageInCp936(std::string_view bytes) {
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string charset = pageCharset(bytes, true);
    if (ascii || charset == "GB18030") return std::nullopt;  // already what the viewer reads
    Utf8Decoder decoder(charset);
    std::string text = decoder.decode(bytes);
    text += decoder.finish();
    if (startsWithUtf8Bom(text)) text.erase(0, 3);
    return utf8ToGbkWithReferences(withDeclaredCharset(text, "gb2312"));
}

Result<bool> recodePageToCp936(std::string_view path) {
    Result<std::string> bytes = readFileBytes(path);
    if (!bytes) return bytes.error();
    const std::optional<std::string> recoded = pageInCp936(*bytes);
    if (!recoded) return false;
    // The atomic write renames a new file over the path: a link there is replaced, never written through.
    if (Status s = writeFileAtomic(path, *recoded); !s) return s.error();
    return true;
}

}  // namespace velmo
