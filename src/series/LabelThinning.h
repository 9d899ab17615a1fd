// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

namespace velquin {

// Every how many labels one is written so that none touches the next one written: the smallest
// n for which the labels at 0, n, 2n, … of `positions` (in pixels, in the order they are
// counted) lie at least `height` apart. NaN positions are labels not shown at all; they count
// but never collide.
std::size_t labelStride(const std::vector<double>& positions, double height);

}  // namespace velquin
