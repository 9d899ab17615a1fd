#include "figure/SettingTable.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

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

bool isPartOf(const SettingDescriptor& setting, const CompositeOption& option)
{
    const std::size_t length = std::strlen(option.option);
    return setting.part >= 0 && std::strncmp(setting.name.option, option.option, length) == 0 &&
           setting.name.option[length] == ' ';
}

std::string partName(const SettingDescriptor& setting)
{
    const char* space = std::strchr(setting.name.option, ' ');
    return space ? std::string(space + 1) : std::string();
}

bool mayBeEmpty(const SettingDescriptor& setting)
{
    return std::isnan(setting.defaultValue);
}

std::string defaultText(const SettingDescriptor& setting, double value)
{
    if (std::isnan(value))
        return "";
    // Inches read as the measure they are: "10.0", not "10".
    return setting.unit == SettingUnit::Inches ? shortestDecimal(value) : plainDecimal(value);
}

}  // namespace velquin
