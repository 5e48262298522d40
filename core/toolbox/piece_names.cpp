#include "toolbox/piece_names.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/error.h"
#include "text/strings.h"

namespace velmo {
namespace {

constexpr std::size_t kMinDigits = 5;
constexpr std::size_t kMaxDigits = 18;  // keeps the number inside 64 bits

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

PieceSize parsePieceSize(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    for (; i < text.size() && isDigit(text[i]); ++i) digits = true;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i) digits = true;
    double value = 0;
    if (digits) {
        // from_chars reads the decimal point alike in every locale and rounds exactly.
        std::string_view number = text.substr(start, i - start);
        if (number.starts_with('+')) number.remove_prefix(1);
        std::from_chars(number.data(), number.data() + number.size(), value);
    }
    PieceSize size;
    if (!digits) return size;
    size.kilobytes = value;
    if (size.kilobytes < 1) return size;
    const double bytes = size.kilobytes * 1024;
    constexpr double kLargest = 9.2e18;  // beyond any file; saturating keeps the sum below in range
    if (bytes >= kLargest) {
        size.bytes = static_cast<std::uint64_t>(kLargest);
        return size;
    }
    const double whole = std::floor(bytes);
    const double fraction = bytes - whole;
    size.bytes = static_cast<std::uint64_t>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && size.bytes % 2 == 1)) ++size.bytes;
    return size;
}

std::string formatKilobytes(std::uint64_t pieceBytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(pieceBytes) / 1024);
    return text;
}

std::string pieceFileName(std::string_view fileName, std::uint64_t number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, ".%05llu", static_cast<unsigned long long>(number));
    return std::string(fileName) + digits + std::string(kPieceExtension);
}

std::optional<PieceName> parsePieceName(std::string_view name) {
    if (name.size() < kPieceExtension.size() ||
        !equalsIgnoreCase(name.substr(name.size() - kPieceExtension.size()), kPieceExtension))
        return std::nullopt;
    name.remove_suffix(kPieceExtension.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view digits = name.substr(dot + 1);
    if (digits.size() < kMinDigits || digits.size() > kMaxDigits || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    // Numbers below 10000 are padded to five digits and larger ones written without padding, so
    // each number has exactly one name.
    if (digits.size() > kMinDigits && digits[0] == '0') return std::nullopt;
    std::uint64_t number = 0;
    for (char c : digits) number = number * 10 + static_cast<std::uint64_t>(c - '0');
    if (number == 0) return std::nullopt;
    return PieceName{std::string(name.substr(0, dot)), number};
}

bool IsTheSameFilePart(std::string_view name1, std::string_view name2) {
    const std::optional<PieceName> a = parsePieceName(name1);
    const std::optional<PieceName> b = parsePieceName(name2);
    return a && b && equalsIgnoreCase(a->fileName, b->fileName);
}

std::string missingPieceMessage(std::string_view fileName, std::uint64_t number) {
    return "分割碎片不完整,缺少:\r\n\r\n" + pieceFileName(fileName, number) + "\r\n\r\n请找齐全部分割碎片后再合并！";
}

Result<std::vector<std::size_t>> orderPieces(const std::vector<std::string>& pieceNames) {
    if (pieceNames.empty()) return std::vector<std::size_t>{};
    const std::string& reference = pieceNames.front();
    for (const std::string& name : pieceNames) {
        if (!IsTheSameFilePart(reference, name))
            return makeError(
                "当前列表中至少含有两个文件的 分割碎片! 或者文件非法！\r\n\r\n"
                "请手工移走一部分,使列表中只留下一个文件分割碎片! 或者更换文件！");
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> numbered;
    for (std::size_t i = 0; i < pieceNames.size(); ++i) numbered.emplace_back(parsePieceName(pieceNames[i])->number, i);
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::size_t> ordered;
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        const std::uint64_t expected = i + 1;
        if (numbered[i].first < expected)
            return makeError("列表中有两个同号的分割碎片:\r\n\r\n" + pieceNames[numbered[i].second] +
                             "\r\n\r\n请手工移走其中一个！");
        if (numbered[i].first > expected)
            return makeError(missingPieceMessage(parsePieceName(reference)->fileName, expected));
        ordered.push_back(numbered[i].second);
    }
    return ordered;
}

}  // namespace velmo
