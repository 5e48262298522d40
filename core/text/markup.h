#pragma once
// Names and texts put into the markup Velmo writes: link addresses and the text between tags.

#include <string>
#include <string_view>

namespace velmo {

// The text with "&", "<", ">", '"' and "'" written as character references, safe between tags and
// inside a quoted attribute value. With keepReferences an "&" that already begins a character
// reference ("&amp;", "&#20013;") stays, for titles that may come from a page's markup.
std::string escapeHtml(std::string_view text, bool keepReferences = false);

// The text with every byte outside the unreserved characters and "/" percent-encoded, as a link or URL
// names a file.
std::string percentEncoded(std::string_view path);

// A file name or relative path as a link: the ASCII characters that would end, split or redirect the address
// ("#", "?", "%", "&", quotes, blanks, "\", ":", control characters ...) are percent-encoded; other
// characters stay as they are, so links keep the names people read and viewers look up.
std::string linkToName(std::string_view name);

}  // namespace velmo
