// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/GraphSettings.h"

#include "figure/SettingTable.h"
#include "pattern/NumberParse.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace velquin {

// Carries settings between text and numbers: the constructor gives each field in kSettingTable its
// default text, forScreen then rewrites the two sizes, and value parses the text afresh on each
// call.
std::optional<double> LiveSetting::value() const
{
    return parseFiniteField(text_);
}

std::string plainDecimal(double value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, ec == std::errc{} ? end : buf);
}

std::string shortestDecimal(double value)
{
    std::string text = plainDecimal(value);
    // 5 becomes "5.0", while "0.25" and "1e+200" already read as decimals; infinities and NaN must
    // not gain a ".0".
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

GraphSettings::GraphSettings()
{
    for (const SettingDescriptor& setting : kSettingTable)
        this->*setting.member = LiveSetting(setting.name, defaultText(setting));
}

GraphSettings GraphSettings::forScreen(int screenWidth, int screenHeight)
{
    GraphSettings s;
    // The casts avoid integer division, which would cut a share below 1 to 0. A screen half the
    // reference width gives half the default size_x.
    for (auto [member, share] : {std::pair{&GraphSettings::size_x, double(screenWidth) / kReferenceScreenWidth},
                                 std::pair{&GraphSettings::size_y, double(screenHeight) / kReferenceScreenHeight}}) {
        const SettingDescriptor& setting = describe(member);
        (s.*member).setText(defaultText(setting, share * setting.defaultValue));
    }
    return s;
}

}  // namespace velquin
