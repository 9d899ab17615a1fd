// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/ColorMap.h"

#include "base/WordMatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace velquin {

namespace {

// Made on first use, so that a lookup during another file's start-up finds them.
const std::array<const ColorMap*, 3>& allMaps()
{
    static const std::array<const ColorMap*, 3> maps{&ColorMap::viridis(), &ColorMap::cividis(), &ColorMap::grey()};
    return maps;
}

}  // namespace

const ColorMap& ColorMap::viridis()
{
    static constexpr ColorMap map("viridis", kViridisTable);
    return map;
}

const ColorMap& ColorMap::cividis()
{
    static constexpr ColorMap map("cividis", kCividisTable);
    return map;
}

const ColorMap& ColorMap::grey()
{
    static constexpr ColorMap map("grey", kGreyTable);
    return map;
}

std::vector<std::string_view> ColorMap::names()
{
    std::vector<std::string_view> names;
    for (const ColorMap* map : allMaps())
        names.push_back(map->name());
    return names;
}

Result<const ColorMap*> ColorMap::named(std::string_view name)
{
    for (const ColorMap* map : allMaps())
        if (namesWord(name, map->name()))
            return map;
    std::string known;
    for (const ColorMap* map : allMaps())
        known.append(known.empty() ? "" : ", ").append(map->name());
    return Error{"Colour Map", std::string(name), "is not a colour map; choose one of " + known};
}

Rgb ColorMap::at(double value) const
{
    if (std::isnan(value))
        return kNoDataColor;
    // Each entry takes an equal share of [0, 1]; 1 itself belongs to the last.
    const double clamped = std::clamp(value, 0.0, 1.0);
    const auto index = static_cast<std::size_t>(clamped * static_cast<double>(table_->size()));
    return (*table_)[std::min(index, table_->size() - 1)];
}

}  // namespace velquin
