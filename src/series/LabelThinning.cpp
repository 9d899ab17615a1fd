// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/LabelThinning.h"

#include <algorithm>
#include <cmath>

namespace velquin {

namespace {

bool apart(const std::vector<double>& positions, double height, std::size_t stride)
{
    std::vector<double> written;
    for (std::size_t i = 0; i < positions.size(); i += stride)
        if (!std::isnan(positions[i]))
            written.push_back(positions[i]);
    std::sort(written.begin(), written.end());
    for (std::size_t i = 1; i < written.size(); ++i)
        if (written[i] - written[i - 1] < height)
            return false;
    return true;
}

}  // namespace

std::size_t labelStride(const std::vector<double>& positions, double height)
{
    // Each stride costs a pass over the labels it writes: n/1 + n/2 + … stays near n log n.
    for (std::size_t stride = 1; stride < positions.size(); ++stride)
        if (apart(positions, height, stride))
            return stride;
    return std::max<std::size_t>(1, positions.size());
}

}  // namespace velquin
