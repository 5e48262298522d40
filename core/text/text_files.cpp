#include "text/text_files.h"

#include <fstream>

#include "common/error.h"
#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/charset_guess.h"
#include "text/cp936.h"
#include "text/strings.h"
#include "text/text_lines.h"
#include "text/utf8.h"

namespace velmo {
namespace {

constexpr int kTitleLines = 5;

std::string baseNameOrEmpty(std::string_view path) { return GetBaseName(fileNameAsText(path)).value_or(std::string()); }

// The bytes of the first few lines of a file, cut right after the last of them, without reading the
// rest of a long file. Cutting at a line end keeps multi-byte characters whole.
Result<std::string> readLeadingLines(std::string_view path, int lines) {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in || FolderExists(path)) return makeError("cannot read");
    std::string data;
    int ends = 0;
    bool afterCr = false;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer), in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\r' || (c == '\n' && !afterCr)) ++ends;
            afterCr = c == '\r';
            if (ends == lines) {
                data.append(buffer, i + 1);
                return data;
            }
        }
        data.append(buffer, got);
    }
    return data;
}

}  // namespace

namespace {

// Windows-1252 for the bytes 0x80 to 0x9F; 0 where it has no character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        const char32_t cp = b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : b;
        if (cp != 0) appendUtf8(out, cp);
    }
    return out;
}

}  // namespace

std::string shortTextAsUtf8(std::string_view bytes) {
    if (readsAsUtf8(bytes)) return toValidUtf8(bytes);
    if (isValidCp936(bytes)) return cp936ToUtf8(bytes);
    return windows1252ToUtf8(bytes);  // neither: text from a Western system ("caf\xE9.txt")
}

std::string fileNameAsText(std::string_view bytes) { return withoutControlCharacters(shortTextAsUtf8(bytes)); }

std::string decodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::DetectUtf8 && readsAsUtf8(bytes)) {
        // A byte-order mark before bytes that are not all UTF-8 keeps what it can.
        return toValidUtf8(startsWithUtf8Bom(bytes) ? bytes.substr(3) : bytes);
    }
    return cp936ToUtf8(bytes);
}

Result<std::string> readTextFile(std::string_view path, TextEncoding encoding) {
    Result<std::string> bytes = readFileBytes(path);
    if (!bytes) return bytes.error();
    return decodeText(*bytes, encoding);
}

std::string ReadAllLines(std::string_view path, TextEncoding encoding) {
    Result<std::string> text = readTextFile(path, encoding);
    return text ? rejoinLines(*text, kCrLf) : std::string();
}

std::string ReadAllJoined(std::string_view path, TextEncoding encoding) {
    Result<std::string> text = readTextFile(path, encoding);
    return text ? rejoinLines(*text, "") : std::string();
}

std::string ReadAsBreakLines(std::string_view path, TextEncoding encoding) {
    Result<std::string> text = readTextFile(path, encoding);
    return text ? rejoinLines(*text, "<BR>") : std::string();
}

std::optional<std::string> firstNonBlankLine(std::string_view text) {
    std::optional<std::string> found;
    forEachLine(text, [&](std::string_view line) {
        const std::string shown = withoutControlCharacters(line);
        if (isBlank(shown)) return true;
        found = std::string(trimSpaces(shown));
        return false;
    });
    return found;
}

std::string GetTextTitle(std::string_view path, TextEncoding encoding) {
    Result<std::string> text = readTextFile(path, encoding);
    if (!text) return {};
    return firstNonBlankLine(*text).value_or(baseNameOrEmpty(path));
}

std::optional<std::string> titleFromHeadLines(std::string_view text) {
    // The non-blank lines among the first five, joined, split at "title" (any letter case); the title
    // is the second piece less its first and its last two characters. Joining stops once the second
    // "title" is in, as nothing after it matters (the fifth line of a page can be the whole page).
    std::string joined;
    int count = 0;
    std::size_t first = std::string::npos, second = std::string::npos;
    forEachLine(text, [&](std::string_view line) {
        if (!isBlank(line)) joined.append(line);
        if (first == std::string::npos) first = findIgnoreCase(joined, "title");
        if (first != std::string::npos) second = findIgnoreCase(joined, "title", first + 5);
        return second == std::string::npos && ++count < kTitleLines;
    });
    if (first == std::string::npos) return std::nullopt;
    const std::size_t start = first + 5;
    std::string_view piece = std::string_view(joined).substr(start, second == std::string::npos ? std::string::npos : second - start);
    const std::size_t chars = utf8Length(piece);
    if (chars < 3) return std::nullopt;
    const std::size_t from = utf8Offset(piece, 1);
    const std::size_t to = utf8Offset(piece, chars - 2);
    std::string title = withoutControlCharacters(piece.substr(from, to - from));
    if (isBlank(title)) return std::nullopt;
    return title;
}

std::string GetPageTitle(std::string_view path) {
    Result<std::string> head = readLeadingLines(path, kTitleLines);
    if (!head) return baseNameOrEmpty(path);
    return titleFromHeadLines(decodeText(*head, TextEncoding::DetectUtf8)).value_or(baseNameOrEmpty(path));
}

Status WriteTextFile(std::string_view path, std::string_view text) {
    std::string bytes = utf8ToCp936(text);
    bytes.append(kCrLf);
    return writeFileAtomic(path, bytes);
}

}  // namespace velmo
