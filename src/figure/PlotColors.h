#pragma once

#include <string>

namespace velquin {

// The six colours of a figure, as #rrggbb texts.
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

// The six colours, each with the name a refused colour is reported under.
struct ColorSlot {
    std::string PlotColors::*color;
    const char* caption;
};
inline constexpr ColorSlot kColorSlots[] = {
    {&PlotColors::color_code, "Refinement colour"},
    {&PlotColors::color_code_experiment, "Experiment colour"},
    {&PlotColors::color_code_residual, "Residual colour"},
    {&PlotColors::color_code_reflection1, "Reflection 1 colour"},
    {&PlotColors::color_code_reflection2, "Reflection 2 colour"},
    {&PlotColors::color_code_reflection3, "Reflection 3 colour"},
};

// "#rrggbb" from 0..255 channels, two lower-case hex digits each.
std::string _from_rgb(int r, int g, int b);

// True for a #rrggbb text.
bool isColorText(const std::string& text);

}  // namespace velquin
