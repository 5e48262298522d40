#pragma once
// The character set of a saved page, and reading its bytes as UTF-8.

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

// The converter's name for a character set label as pages and mail headers write it ("gb2312",
// "GBK", "utf-8", "iso-8859-1"...), read the way browsers read labels (gb2312 and gbk as GB18030,
// latin-1 as windows-1252); nullopt for a label nothing here knows.
std::optional<std::string> charsetForLabel(std::string_view label);

// Whether the label is made of the characters character set names are made of (letters, digits and
// "-", "_", ".", ":"), so it can stand in a page's head as it is.
bool isPlainCharsetLabel(std::string_view label);

// Where the label of the first <meta> that declares a character set stands in the bytes.
struct CharsetLabelSpan {
    std::size_t begin = std::string::npos, end = std::string::npos;
    bool found() const { return begin != std::string::npos; }
};
CharsetLabelSpan declaredCharsetSpan(std::string_view head);

// The label a page declares in a <meta> element among its first bytes; "" when there is none.
std::string declaredCharsetLabel(std::string_view head);

// The character set to read a page in: a byte-order mark, else the transport's label (a .mht part's
// header), else the page's own declaration, else UTF-8 when the bytes seen are valid UTF-8 and
// GB18030 (code page 936) when they are not. headIsWhole: the bytes are the whole page.
std::string pageCharset(std::string_view head, bool headIsWhole, std::string_view transportLabel = {});

// Whether a page or text the toolbox and the page editor change is read and written as UTF-8 (else as
// code page 936): as readsAsUtf8 decides; bytes that are all ASCII follow the page's own declaration,
// so that a Chinese text put into an ASCII page declaring gb2312 is written in code page 936.
bool pageReadsAsUtf8(std::string_view bytes);

// Turns bytes of a character set into UTF-8 piece by piece; a character cut between two pieces is
// completed with the next one. A byte that starts no character becomes U+FFFD.
class Utf8Decoder {
public:
    explicit Utf8Decoder(const std::string& charset);
    ~Utf8Decoder();
    Utf8Decoder(const Utf8Decoder&) = delete;
    Utf8Decoder& operator=(const Utf8Decoder&) = delete;

    std::string decode(std::string_view bytes);
    std::string finish();  // what is left of a cut character: U+FFFD

private:
    std::string convert(std::string_view bytes);
    std::string decodeUtf8(std::string_view bytes);
    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
    bool utf8_ = false;
    bool atStart_ = true;
    std::string carry_;
};

}  // namespace velmo
