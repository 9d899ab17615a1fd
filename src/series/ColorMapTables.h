// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "series/Rgb.h"

#include <array>
#include <cstddef>

namespace velquin {

// The colour maps of series figures, from the low end of the values to the high end, each in a
// file of its own (ViridisTable.cpp, CividisTable.cpp, GreyTable.cpp).

inline constexpr std::size_t kColorMapSize = 256;
using ColorMapTable = std::array<Rgb, kColorMapSize>;

extern const ColorMapTable kViridisTable;
extern const ColorMapTable kCividisTable;
extern const ColorMapTable kGreyTable;

}  // namespace velquin
