#pragma once
// Pages written into an e-book in the book's code page. Viewers decode a book's pages by the book's
// language (Chinese: code page 936), not by a page's own declaration, so a UTF-8 page shows as
// mojibake unless it goes in as code page 936.

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

// The page's markup with its character set declaration naming the given set: the label of a <meta>
// that declares one is replaced; a page without one gets a Content-Type <meta> after its <head> (or
// at its start).
std::string withDeclaredCharset(std::string_view html, std::string_view charset);

// The page's bytes in code page 936 (characters it cannot hold as numeric character references) with a
// declaration to match; nullopt when the page is in code page 936 already and needs no change.
std::optional<std::string> pageInCp936(std::string_view bytes);

// Rewrites the page file in code page 936 when it is in another set; true when it was rewritten. A
// page that is a link is replaced by a converted file of its own: what it links to stays as it was.
Result<bool> recodePageToCp936(std::string_view path);

}  // namespace velmo
