#include "figure/SettingTable.h"

#include <cstdlib>

namespace velquin {

const SettingDescriptor& describe(LiveSetting GraphSettings::*member)
{
    for (const SettingDescriptor& setting : kSettingTable)
        if (setting.member == member)
            return setting;
    std::abort();  // every member of GraphSettings has its row
}

const ColorDescriptor& describe(std::string PlotColors::*member)
{
    for (const ColorDescriptor& color : kColorTable)
        if (color.member == member)
            return color;
    std::abort();  // every member of PlotColors has its row
}

std::string defaultText(const SettingDescriptor& setting, double value)
{
    // Inches read as the measure they are: "10.0", not "10".
    return setting.unit == SettingUnit::Inches ? shortestDecimal(value) : plainDecimal(value);
}

}  // namespace velquin
