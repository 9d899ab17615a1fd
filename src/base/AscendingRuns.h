// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace velquin {

// Angles that are all finite and never decrease. Patterns nearly always are; then the points
// falling into one column of any monotonic column function stand next to each other.
inline bool isAscendingFinite(std::span<const double> xs)
{
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!std::isfinite(xs[i]) || (i > 0 && xs[i] < xs[i - 1]))
            return false;
    return true;
}

// For ascending `xs` and a column function that is monotonic in the angle: the end of the run of
// points from `begin` on (before `end`) whose column is `column`, the column of xs[begin].
// The run is found by probing where the last run's length (`expected`) says it ends, then by
// galloping and bisection, so a run costs a few evaluations however many points it holds. Every
// probe uses the caller's own column function, so each point is counted in exactly the column
// that mapping it alone would give.
template <class ColumnOf>
std::size_t runEnd(const double* xs, std::size_t begin, std::size_t end, double column, const ColumnOf& columnOf,
                   std::size_t expected)
{
    // Invariant: xs[inside] is in the column; `outside` is `end` or the index of a point beyond it.
    std::size_t inside = begin, outside = end;
    std::size_t step = expected > 1 ? expected - 1 : 1;
    bool atExpectedEnd = expected > 1;
    while (inside + step < end) {
        const std::size_t probe = inside + step;
        if (columnOf(xs[probe]) != column) {
            outside = probe;
            break;
        }
        inside = probe;
        // A run as long as the last one ends right after its expected last point.
        step = atExpectedEnd ? 1 : 2 * step;
        atExpectedEnd = false;
    }
    while (outside - inside > 1) {
        const std::size_t mid = inside + (outside - inside) / 2;
        if (columnOf(xs[mid]) == column)
            inside = mid;
        else
            outside = mid;
    }
    return outside;
}

}  // namespace velquin
