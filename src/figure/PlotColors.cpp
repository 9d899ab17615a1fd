// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/PlotColors.h"

#include <array>

namespace velquin {

// The reference is to a member of this object or to a static string, so a caller must not keep it
// beyond the life of the PlotColors.
const std::string& PlotColors::reflectionColor(int phase) const
{
    static const std::string pureBlue{"#0000ff"};
    const std::array<const std::string*, 8> own{&color_code_reflection1, &color_code_reflection2,
                                                &color_code_reflection3, &color_code_reflection4,
                                                &color_code_reflection5, &color_code_reflection6,
                                                &color_code_reflection7, &color_code_reflection8};
    if (phase >= 1 && phase <= int(own.size())) {
        const std::string& color = *own[std::size_t(phase - 1)];
        // An empty colour of phase 4 or 5 is that of the phase three before it.
        const bool follows = color.empty() && (phase == 4 || phase == 5);
        // Phase 4 reads index 0 and phase 5 index 1. Any other empty colour is returned empty.
        return follows ? *own[std::size_t(phase - 4)] : color;
    }
    // Past this test phase lies between -5 and 0, which keeps the index into the cycle within its
    // six entries.
    if (phase > int(own.size()) || phase < -5)
        return pureBlue;
    const std::array<const std::string*, 6> cycle{&color_code_reflection1, &color_code_reflection2,
                                                  &color_code_reflection3, &color_code_reflection1,
                                                  &color_code_reflection2, &color_code_reflection3};
    // Phase 0 gives index 5, the colour of phase 3; phase -5 gives index 0, that of phase 1.
    return *cycle[std::size_t(phase - 1 + int(cycle.size()))];
}

}  // namespace velquin
