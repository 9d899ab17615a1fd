// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace velquin {

// The colours of a figure, as #rrggbb texts. What each is called and where it is kept is said
// once, in the colour table (figure/SettingTable.h).
struct PlotColors {
    std::string color_code{"#FF0000"};              // calculated curve
    std::string color_code_experiment{"#000000"};   // observed points
    std::string color_code_residual{"#00ff00"};     // difference curve
    std::string color_code_reflection1{"#0000ff"};  // marks of phase 1
    std::string color_code_reflection2{"#f906b0"};  // marks of phase 2
    std::string color_code_reflection3{"#d5f906"};  // marks of phase 3
    // Phases 4 and 5 take the colours of 1 and 2 while their own are empty; 6 to 8 are pure blue
    // until set, as every higher phase is.
    std::string color_code_reflection4;
    std::string color_code_reflection5;
    std::string color_code_reflection6{"#0000ff"};
    std::string color_code_reflection7{"#0000ff"};
    std::string color_code_reflection8{"#0000ff"};

    // Colour of the reflection marks of a phase. Phases 1 to 8 have their own (4 and 5 those of
    // 1 and 2 while theirs are empty); phases 0 to -5 count back through 1, 2, 3, 1, 2, 3 from
    // its end; 9 and above, and below -5, are pure blue.
    const std::string& reflectionColor(int phase) const;
};

}  // namespace velquin
