// velmo-cli colour VALUE   prints the web colour, the R,G,B components and the decimal value
// VALUE is a decimal colour value (R + 256 x G + 65536 x B), "#RRGGBB" or "R,G,B".
#include <iostream>

#include "cli_commands.h"
#include "text/strings.h"
#include "toolbox/colour_values.h"

namespace velmo::cli {
namespace {

std::optional<std::uint32_t> parseNumber(std::string_view text, int base, std::uint32_t limit) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    if (value > limit) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> parseColourValue(std::string_view text) {
    text = trimSpaces(text);
    if (text.starts_with('#')) {
        const std::optional<std::uint32_t> rgb =
            text.size() == 7 ? parseNumber(text.substr(1), 16, 0xFFFFFF) : std::nullopt;
        if (!rgb) return std::nullopt;
        return (*rgb >> 16) | (*rgb & 0x00FF00) | ((*rgb & 0xFF) << 16);
    }
    if (text.find(',') != std::string_view::npos) {
        const std::vector<std::string> parts = splitAll(text, ",");
        if (parts.size() != 3) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::optional<std::uint32_t> component = parseNumber(trimSpaces(parts[i]), 10, 255);
            if (!component) return std::nullopt;
            value |= *component << (8 * i);
        }
        return value;
    }
    return parseNumber(text, 10, 0xFFFFFF);
}

}  // namespace

int runColourCommand(CliContext& ctx) {
    if (ctx.args.size() != 1) return printUsageError("用法: velmo-cli colour VALUE (十进制颜色值, #RRGGBB 或 R,G,B)");
    const std::optional<std::uint32_t> value = parseColourValue(ctx.args[0]);
    if (!value) return printUsageError("无效的颜色: " + ctx.args[0] + " (十进制 0-16777215, #RRGGBB 或 R,G,B)");
    const ColourForms forms = *colourForms(*value);
    std::cout << forms.web << '\n' << forms.rgb << '\n' << forms.decimal << '\n';
    return kExitOk;
}

}  // namespace velmo::cli
