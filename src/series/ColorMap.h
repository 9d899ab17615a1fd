// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "series/ColorMapTables.h"
#include "series/Rgb.h"

#include <string_view>
#include <vector>

namespace velquin {

// The colour a value without data takes (a NaN): the paper's white, as an empty cell of a map.
inline constexpr Rgb kNoDataColor{255, 255, 255};

// A colour map: the colour of a value between 0 (the low end of the series) and 1 (the high end).
class ColorMap {
public:
    static const ColorMap& viridis();
    static const ColorMap& cividis();
    static const ColorMap& grey();

    // The map of that name ("viridis", "cividis", "grey"; any case, blanks around it allowed). An
    // unknown name is refused with the names there are.
    static Result<const ColorMap*> named(std::string_view name);

    // The names there are, in the order menus list them.
    static std::vector<std::string_view> names();

    // The table's entry whose equal share of [0, 1] holds the value, as matplotlib picks it; a
    // value outside [0, 1] takes the end's colour and NaN takes kNoDataColor.
    Rgb at(double value) const;

    std::string_view name() const { return name_; }

private:
    constexpr ColorMap(std::string_view name, const ColorMapTable& table) : name_(name), table_(&table) {}

    std::string_view name_;
    const ColorMapTable* table_;
};

}  // namespace velquin
