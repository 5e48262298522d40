#pragma once
// Pages are stored in the character set they declare; a character that set cannot hold is written as
// a numeric character reference, so nothing is lost and the page says what it is.

#include <string>
#include <string_view>

namespace velmo {

// The bytes of a page (UTF-8 in memory) in the declared character set. gb2312, gbk and their aliases
// are written as code page 936 (what browsers read them as); gb18030 as GB18030; utf-8 (and utf-16,
// which a page cannot declare for itself) as UTF-8; any other set the C library knows through it;
// a set nobody knows as code page 936.
std::string encodePage(std::string_view text, std::string_view charset);

}  // namespace velmo
