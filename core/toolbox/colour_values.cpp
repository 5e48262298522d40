#include "toolbox/colour_values.h"

#include <cstdio>

#include "text/list_helpers.h"

namespace velmo {

std::optional<ColourForms> colourForms(std::uint32_t colourValue) {
    if (colourValue > 0xFFFFFF) return std::nullopt;
    // Hexadecimal without leading zeros, padded to six digits, gives BBGGRR; the pairs are then
    // taken in reverse order.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", colourValue);
    const std::string digits(hex);
    const std::string rr = digits.substr(4, 2), gg = digits.substr(2, 2), bb = digits.substr(0, 2);
    ColourForms forms;
    forms.web = "#" + rr + gg + bb;
    forms.rgb = std::to_string(*HexByteValue(rr)) + "," + std::to_string(*HexByteValue(gg)) + "," +
                std::to_string(*HexByteValue(bb));
    forms.decimal = std::to_string(colourValue);
    return forms;
}

}  // namespace velmo
