#pragma once
// Whole-file text routines. Files are code page 936 with CR LF; source texts are read as UTF-8 or
// code page 936, whichever they are written in (readsAsUtf8). Text in memory is UTF-8.

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

enum class TextEncoding {
    Cp936,       // settings, library and hand-off files
    DetectUtf8,  // source texts and pages: UTF-8 or code page 936 as readsAsUtf8 decides
};

std::string decodeText(std::string_view bytes, TextEncoding encoding);

// A short text from outside (a file name, a command-line argument) as UTF-8: its bytes read as UTF-8 or
// code page 936 as any outside text is (names from Chinese Windows archives are GBK bytes), and as
// Windows-1252 when they are neither (names and terminals of Western systems).
std::string shortTextAsUtf8(std::string_view bytes);

// A file name (or path) as text: shortTextAsUtf8 without control characters.
std::string fileNameAsText(std::string_view bytes);

Result<std::string> readTextFile(std::string_view path, TextEncoding encoding);

// Every line followed by CR LF / all lines joined / every line followed by "<BR>"; "" on failure.
std::string ReadAllLines(std::string_view path, TextEncoding encoding = TextEncoding::Cp936);
std::string ReadAllJoined(std::string_view path, TextEncoding encoding = TextEncoding::Cp936);
std::string ReadAsBreakLines(std::string_view path, TextEncoding encoding = TextEncoding::DetectUtf8);

// The first line that is not blank, trimmed; nullopt when there is none.
std::optional<std::string> firstNonBlankLine(std::string_view text);

// Title of a text file: its first non-blank line, trimmed, else its base name; "" when unreadable.
std::string GetTextTitle(std::string_view path, TextEncoding encoding = TextEncoding::DetectUtf8);

// The title element's text found in the given head lines (at most five are looked at), or nullopt.
std::optional<std::string> titleFromHeadLines(std::string_view text);

// Title of a page: the title element in its first five lines, else its base name.
std::string GetPageTitle(std::string_view path);

// The file holds the text followed by CR LF, in code page 936. Written atomically.
Status WriteTextFile(std::string_view path, std::string_view text);

}  // namespace velmo
