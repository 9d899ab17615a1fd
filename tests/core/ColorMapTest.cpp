// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/ColorText.h"
#include "series/ColorMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velquin;

namespace {

// Checks the colour maps at fixed values, for missing data and by name. Colours are compared as
// hex text where the expected ones are literals, so a failure prints something readable. Lookup by
// name is tied back to the accessor functions, which the tests take as the reference for which map
// is which.
std::string hex(Rgb color)
{
    return _from_rgb(color.red, color.green, color.blue);
}

}  // namespace

// The grey rows also pin the rounding: cutting 0.5 * 255 = 127.5 and 0.25 * 255 = 63.75 down to
// whole numbers would give 7f and 3f instead of the 80 and 40 expected.
TEST(ColorMap, EndsAndQuartersAreThePublishedColours)
{
    // Quarters as matplotlib's own maps give them: a table typed wrong or shifted shows here.
    const struct {
        const ColorMap& map;
        double value;
        const char* color;
    } cases[] = {
        {ColorMap::viridis(), 0, "#440154"},
        {ColorMap::viridis(), 0.25, "#3b528b"},
        {ColorMap::viridis(), 0.5, "#21918c"},
        {ColorMap::viridis(), 0.75, "#5ec962"},
        {ColorMap::viridis(), 1, "#fde725"},
        {ColorMap::cividis(), 0, "#00224e"},
        {ColorMap::cividis(), 0.25, "#434e6c"},
        {ColorMap::cividis(), 0.5, "#7d7c78"},
        {ColorMap::cividis(), 0.75, "#bcae6c"},
        {ColorMap::cividis(), 1, "#fee838"},
        {ColorMap::grey(), 0, "#000000"},
        {ColorMap::grey(), 0.5, "#808080"},
        {ColorMap::grey(), 1, "#ffffff"},
        {ColorMap::grey(), 0.25, "#404040"},
        {ColorMap::grey(), 1.0 / 255, "#010101"},
        // Outside [0, 1] the ends hold.
        {ColorMap::viridis(), -0.1, "#440154"},
        {ColorMap::viridis(), 7, "#fde725"},
        {ColorMap::cividis(), -HUGE_VAL, "#00224e"},
        {ColorMap::cividis(), HUGE_VAL, "#fee838"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(c.map.at(c.value)), c.color) << c.map.name() << " at " << c.value;
}

TEST(ColorMap, NoDataIsWhiteInEveryMap)
{
    for (std::string_view name : ColorMap::names()) {
        const auto map = ColorMap::named(name);
        ASSERT_TRUE(map);
        // NaN compares false with both ends of the range, so clamping alone does not settle it;
        // infinities, in contrast, take the end colours.
        EXPECT_EQ((*map)->at(std::numeric_limits<double>::quiet_NaN()), kNoDataColor) << name;
    }
    // The loop compares with the constant itself and would pass whatever colour it held, so its
    // value is checked apart.
    EXPECT_EQ(kNoDataColor, (Rgb{255, 255, 255}));
}

TEST(ColorMap, NamesAreLookedUpAndAnUnknownOneIsRefusedWithTheNames)
{
    EXPECT_EQ(ColorMap::names(), (std::vector<std::string_view>{"viridis", "cividis", "grey"}));
    // Case and surrounding spaces are ignored in a name.
    const struct {
        const char* name;
        const ColorMap* map;
    } known[] = {
        {"viridis", &ColorMap::viridis()},
        {" Cividis ", &ColorMap::cividis()},
        {"GREY", &ColorMap::grey()},
    };
    for (const auto& c : known) {
        const auto map = ColorMap::named(c.name);
        ASSERT_TRUE(map) << c.name;
        // Compares addresses: the lookup must return the shared map, not an equal copy.
        EXPECT_EQ(*map, c.map);
    }
    for (const char* unknown : {"jet", "", "gray ish"}) {
        const auto map = ColorMap::named(unknown);
        ASSERT_FALSE(map) << unknown;
        // The refused name is quoted as typed, and the list at the end is spelled out, so a new
        // map means changing this text too.
        EXPECT_EQ(map.error().message(), "Colour Map: '" + std::string(unknown) +
                                             "' is not a colour map; choose one of viridis, cividis, grey");
    }
}
