// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/ColorMapTables.h"

namespace velquin {

namespace {

// Black to white in equal steps of one byte: a figure that must print without colour.
constexpr ColorMapTable greyRamp()
{
    ColorMapTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        table[i] = {level, level, level};
    }
    return table;
}

}  // namespace

constexpr ColorMapTable kGreyTable = greyRamp();

}  // namespace velquin
