#pragma once
// The three forms the colour picker shows for a colour value.

#include <cstdint>
#include <optional>
#include <string>

namespace velmo {

struct ColourForms {
    std::string web;      // "#RRGGBB", upper-case hexadecimal
    std::string rgb;      // "R,G,B" in decimal
    std::string decimal;  // the value itself: R + 256 x G + 65536 x B
};

// For a colour value 0x00BBGGRR as the screen reports it; nullopt above 0xFFFFFF (no colour).
std::optional<ColourForms> colourForms(std::uint32_t colourValue);

}  // namespace velmo
