// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/PlotColors.h"

#include <array>

namespace velquin {

const std::string& PlotColors::reflectionColor(int phase) const
{
    static const std::string pureBlue{"#0000ff"};
    if (phase >= 6 || phase < -5)
        return pureBlue;
    const std::array<const std::string*, 6> cycle{&color_code_reflection1, &color_code_reflection2,
                                                  &color_code_reflection3, &color_code_reflection1,
                                                  &color_code_reflection2, &color_code_reflection3};
    int index = phase - 1;
    if (index < 0)
        index += static_cast<int>(cycle.size());
    return *cycle[static_cast<std::size_t>(index)];
}

}  // namespace velquin
