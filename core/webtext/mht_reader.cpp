#include "webtext/mht_reader.h"

#include "text/strings.h"

namespace velmo {
namespace {

// No boundary line is this long, so a longer line is body text whatever follows.
constexpr std::size_t kMaxLine = 64 * 1024;

struct PartHeader {
    std::string type;      // lower case, "text/html"
    std::string boundary;
    std::string charset;
    std::string encoding;  // lower case
};

std::string parameter(std::string_view value, std::string_view name) {
    std::size_t at = 0;
    while ((at = findIgnoreCase(value, name, at)) != std::string::npos) {
        const bool starts = at == 0 || value[at - 1] == ';' || value[at - 1] == ' ' || value[at - 1] == '\t';
        std::size_t v = at + name.size();
        while (v < value.size() && (value[v] == ' ' || value[v] == '\t')) ++v;
        if (!starts || v >= value.size() || value[v] != '=') {
            at += name.size();
            continue;
        }
        ++v;
        while (v < value.size() && (value[v] == ' ' || value[v] == '\t')) ++v;
        if (v < value.size() && value[v] == '"') {
            const std::size_t end = value.find('"', v + 1);
            return std::string(value.substr(v + 1, end == std::string::npos ? std::string::npos : end - v - 1));
        }
        const std::size_t end = value.find_first_of("; \t", v);
        return std::string(value.substr(v, end == std::string::npos ? std::string::npos : end - v));
    }
    return {};
}

PartHeader parseHeader(const std::vector<std::string>& lines) {
    PartHeader h;
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = toLowerAscii(trimSpaces(line.substr(0, colon)));
        const std::string_view value = trimSpaces(std::string_view(line).substr(colon + 1));
        if (name == "content-type") {
            h.type = toLowerAscii(trimSpaces(value.substr(0, value.find(';'))));
            h.boundary = parameter(value, "boundary");
            h.charset = parameter(value, "charset");
        } else if (name == "content-transfer-encoding") {
            h.encoding = toLowerAscii(trimSpaces(value));
        }
    }
    return h;
}

bool looksLikeHeader(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (char c : line.substr(0, colon))
        if (c <= ' ' || c > '~') return false;
    return true;
}

// "--boundary" opens a part, "--boundary--" closes the multipart; trailing blanks are allowed.
enum class Delimiter { None, Part, Close };
Delimiter delimiterOf(std::string_view line, std::string_view boundary) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.size() < boundary.size() + 2 || !line.starts_with("--") || line.substr(2, boundary.size()) != boundary)
        return Delimiter::None;
    const std::string_view rest = line.substr(2 + boundary.size());
    if (rest.empty()) return Delimiter::Part;
    return rest == "--" ? Delimiter::Close : Delimiter::None;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void MhtHtmlReader::feed(std::string_view bytes) {
    if (state_ == State::Plain) {
        sink_(bytes);
        return;
    }
    while (!bytes.empty() && state_ != State::Done && state_ != State::Plain) {
        const std::size_t newline = bytes.find('\n');
        if (newline == std::string_view::npos) {
            pending_.append(bytes);
            if (pending_.size() > kMaxLine) {
                if (state_ == State::PartBody) {
                    line(pending_, false);
                    midLine_ = true;
                }
                pending_.clear();
            }
            return;
        }
        pending_.append(bytes.substr(0, newline));
        if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
        bytes.remove_prefix(newline + 1);
        const std::string text = std::move(pending_);
        pending_.clear();
        line(text, true);
        midLine_ = false;
    }
    if (state_ == State::Plain) sink_(bytes);
}

void MhtHtmlReader::line(std::string_view text, bool complete) {
    switch (state_) {
        case State::Start:
            if (!looksLikeHeader(text)) {
                // A page saved without mail headers: all of it is the HTML.
                state_ = State::Plain;
                found_ = true;
                sink_(text);
                if (complete) sink_("\r\n");
                return;
            }
            state_ = State::Headers;
            [[fallthrough]];
        case State::Headers:
        case State::PartHeaders:
            if (text.empty()) {
                headersEnded(state_ == State::Headers);
            } else if ((text[0] == ' ' || text[0] == '\t') && !headerLines_.empty()) {
                // Appended piece by piece: GCC 12 warns falsely about " " + string here.
                headerLines_.back().push_back(' ');
                headerLines_.back().append(trimSpaces(text));
            } else {
                headerLines_.emplace_back(text);
            }
            return;
        case State::Preamble: {
            const Delimiter d = delimiterOf(text, boundaries_.back());
            if (d == Delimiter::Part) {
                state_ = State::PartHeaders;
                headerLines_.clear();
            } else if (d == Delimiter::Close) {
                boundaries_.pop_back();
                if (boundaries_.empty()) state_ = State::Done;
            }
            return;
        }
        case State::PartBody: {
            const Delimiter d = midLine_ || boundaries_.empty() ? Delimiter::None : delimiterOf(text, boundaries_.back());
            if (d == Delimiter::None) {
                if (selected_) body(std::string(text) + (complete ? "\r\n" : ""));
                return;
            }
            if (selected_) {
                // Only the first HTML part is the page.
                flushDecoder(true);
                state_ = State::Done;
                return;
            }
            if (d == Delimiter::Part) {
                state_ = State::PartHeaders;
                headerLines_.clear();
            } else {
                boundaries_.pop_back();
                state_ = boundaries_.empty() ? State::Done : State::Preamble;
            }
            return;
        }
        case State::Plain:
        case State::Done: return;
    }
}

void MhtHtmlReader::headersEnded(bool topLevel) {
    const PartHeader h = parseHeader(headerLines_);
    headerLines_.clear();
    if (h.type.starts_with("multipart/") && !h.boundary.empty()) {
        boundaries_.push_back(h.boundary);
        state_ = State::Preamble;
        return;
    }
    const bool html = h.type == "text/html" || (topLevel && h.type.empty());
    selected_ = html && !found_;
    if (selected_) {
        found_ = true;
        charset_ = h.charset;
        encoding_ = h.encoding == "quoted-printable" ? Encoding::QuotedPrintable
                    : h.encoding == "base64"         ? Encoding::Base64
                                                     : Encoding::Plain;
    }
    state_ = topLevel && !selected_ ? State::Done : State::PartBody;
}

void MhtHtmlReader::body(std::string_view text) {
    switch (encoding_) {
        case Encoding::Plain: sink_(text); return;
        case Encoding::QuotedPrintable:
            qpCarry_.append(text);
            flushDecoder(false);
            return;
        case Encoding::Base64: {
            std::string out;
            for (char c : text) {
                const int v = base64Value(c);
                if (v < 0) continue;  // line ends, padding and anything else carry no bits
                base64Bits_ = (base64Bits_ << 6) | static_cast<unsigned>(v);
                if (++base64Count_ == 4) {
                    out += static_cast<char>((base64Bits_ >> 16) & 0xFF);
                    out += static_cast<char>((base64Bits_ >> 8) & 0xFF);
                    out += static_cast<char>(base64Bits_ & 0xFF);
                    base64Bits_ = 0;
                    base64Count_ = 0;
                }
            }
            if (!out.empty()) sink_(out);
            return;
        }
    }
}

void MhtHtmlReader::flushDecoder(bool atEnd) {
    if (encoding_ == Encoding::Base64 && atEnd) {
        // A last group cut short by missing padding still holds whole bytes.
        std::string out;
        if (base64Count_ >= 2) out += static_cast<char>((base64Bits_ >> (6 * base64Count_ - 8)) & 0xFF);
        if (base64Count_ == 3) out += static_cast<char>((base64Bits_ >> 2) & 0xFF);
        base64Count_ = 0;
        if (!out.empty()) sink_(out);
        return;
    }
    std::string out;
    std::size_t i = 0;
    const std::string& in = qpCarry_;
    for (; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
            continue;
        }
        // "=" needs the two characters after it; at the end of what has come, it waits for more.
        if (i + 2 >= in.size() && !atEnd) break;
        if (i + 1 < in.size() && in[i + 1] == '\n') {
            ++i;
        } else if (i + 2 < in.size() && in[i + 1] == '\r' && in[i + 2] == '\n') {
            i += 2;
        } else if (i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else {
            out += '=';
        }
    }
    qpCarry_.erase(0, i);
    if (!out.empty()) sink_(out);
}

void MhtHtmlReader::finish() {
    if (!pending_.empty() && state_ != State::Done) line(pending_, true);
    pending_.clear();
    if (selected_ || state_ == State::PartBody) flushDecoder(true);
}

}  // namespace velmo
