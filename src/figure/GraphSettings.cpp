#include "plot/GraphSettings.h"

#include "pattern/NumberParse.h"

#include <charconv>
#include <cmath>

namespace velquin {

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
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

GraphSettings GraphSettings::forScreen(int screenWidth, int screenHeight)
{
    GraphSettings s;
    s.size_x.setText(shortestDecimal(double(screenWidth) / kReferenceScreenWidth * kReferenceFigureWidth));
    s.size_y.setText(shortestDecimal(double(screenHeight) / kReferenceScreenHeight * kReferenceFigureHeight));
    return s;
}

}  // namespace velquin
