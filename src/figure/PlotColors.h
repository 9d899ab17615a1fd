// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace velquin {

// The six colours of a figure, as #rrggbb texts. What each is called and where it is kept is
// said once, in the colour table (figure/SettingTable.h).
struct PlotColors {
    std::string color_code{"#FF0000"};              // calculated curve
    std::string color_code_experiment{"#000000"};   // observed points
    std::string color_code_residual{"#00ff00"};     // difference curve
    std::string color_code_reflection1{"#0000ff"};  // marks of phases 1 and 4
    std::string color_code_reflection2{"#f906b0"};  // marks of phases 2 and 5
    std::string color_code_reflection3{"#d5f906"};  // marks of phase 3

    // Colour of the reflection marks of a phase. Phases 1 to 5 cycle through the three sets;
    // phases 0 to -5 count back from the end of that cycle; 6 and above, and below -5, are pure blue.
    const std::string& reflectionColor(int phase) const;
};

}  // namespace velquin
