#include "toolbox/colour_values.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(ColourValues, ThreeFormsOfAColourValue) {
    struct Case {
        std::uint32_t value;
        std::string web, rgb, decimal;
    };
    const Case cases[] = {
        {0x0000FF, "#FF0000", "255,0,0", "255"},
        {0xFF0000, "#0000FF", "0,0,255", "16711680"},
        {0, "#000000", "0,0,0", "0"},
        {0xFFFFFF, "#FFFFFF", "255,255,255", "16777215"},
        {0x0A0B0C, "#0C0B0A", "12,11,10", "658188"},
    };
    for (const Case& c : cases) {
        const std::optional<ColourForms> forms = colourForms(c.value);
        ASSERT_TRUE(forms.has_value());
        EXPECT_EQ(forms->web, c.web);
        EXPECT_EQ(forms->rgb, c.rgb);
        EXPECT_EQ(forms->decimal, c.decimal);
    }
    EXPECT_FALSE(colourForms(0x1000000).has_value());
}

}  // namespace
}  // namespace velmo
