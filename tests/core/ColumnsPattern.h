// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pattern/PatternData.h"

#include <utility>
#include <vector>

namespace velquin::test {

// A pattern of the given columns, its differences the observed less the calculated.
inline PatternData makePattern(std::vector<double> angle, std::vector<double> obs, std::vector<double> calc)
{
    PatternData p;
    p.angle = std::move(angle);
    p.intensity = std::move(obs);
    p.intensity_ref = std::move(calc);
    for (std::size_t i = 0; i < p.angle.size(); ++i)
        p.residual.push_back(p.intensity[i] - p.intensity_ref[i]);
    return p;
}

}  // namespace velquin::test
