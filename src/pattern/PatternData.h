// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

namespace velquin {

// One refined pattern as read from a file. All point vectors have the same length; the
// reflection vectors have their own, shorter or equal, length.
struct PatternData {
    std::vector<double> angle;          // 2θ, degrees
    std::vector<double> intensity;      // observed
    std::vector<double> intensity_ref;  // calculated
    std::vector<double> residual;       // intensity - intensity_ref
    std::vector<double> reflections;    // 2θ of reflections
    std::vector<int> phase;             // phase of each reflection
    std::size_t pointCount() const { return residual.size(); }
    bool isLoaded() const { return !residual.empty(); }
};

}  // namespace velquin
