#include "plot/GraphSettings.h"

#include "pattern/NumberParse.h"

#include <charconv>
#include <cmath>

namespace velquin {

std::optional<double> LiveSetting::value() const
{
    return parseFiniteField(text_);
}

Checked<double> LiveSetting::read() const
{
    if (auto v = value())
        return *v;
    return InputError{caption_, text_, "is not a number"};
}

std::string shortestDecimal(double value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, ec == std::errc{} ? end : buf);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

GraphSettings GraphSettings::forScreen(int screenWidth, int screenHeight)
{
    GraphSettings s;
    s.size_x.setText(shortestDecimal(screenWidth / 1536.0 * 10));
    s.size_y.setText(shortestDecimal(screenHeight / 864.0 * 6));
    return s;
}

namespace {

// Reads a setting that must be a positive number.
Checked<double> readPositive(const LiveSetting& s)
{
    auto v = s.read();
    if (isError(v))
        return v;
    if (std::get<double>(v) <= 0)
        return InputError{s.caption(), s.text(), "must be greater than 0"};
    return v;
}

// Reads a figure side in inches and turns it into whole pixels, refusing absurd sizes
// before any image is allocated.
Checked<double> readFigureSide(const LiveSetting& s)
{
    auto v = readPositive(s);
    if (isError(v))
        return v;
    double inches = std::get<double>(v);
    if (std::floor(inches * kFigureDpi) < 1)
        return InputError{s.caption(), s.text(), "makes a figure less than one pixel wide"};
    if (inches * kFigureDpi > kMaxFigurePixels)
        return InputError{s.caption(), s.text(),
                          "makes a figure over " + std::to_string(kMaxFigurePixels) + " pixels"};
    return inches;
}

// Reads a font size in points; sizes beyond any page are refused so that pixel sizes stay integers.
Checked<double> readFontSize(const LiveSetting& s)
{
    auto v = readPositive(s);
    if (!isError(v) && std::get<double>(v) > kMaxFontPoints)
        return InputError{s.caption(), s.text(), "is too large (at most " + std::to_string(int(kMaxFontPoints)) + ")"};
    return v;
}

}  // namespace

Checked<FigureSettings> GraphSettings::resolve(Use use) const
{
    FigureSettings f;
    f.font_family = initial_font;

    // Copies the value out, or hands back the error (the checked value is a temporary).
    auto take = [](const Checked<double>& c, double& out) -> std::optional<InputError> {
        if (auto* e = std::get_if<InputError>(&c))
            return *e;
        out = std::get<double>(c);
        return std::nullopt;
    };

    // The order follows the order in which the drawing needs them.
    if (use == Use::PatternPlot) {
        auto blanks = space_y_axis.read();
        double n = 0;
        if (auto e = take(blanks, n))
            return *e;
        if (n > kMaxTitleBlanks)
            return InputError{space_y_axis.caption(), space_y_axis.text(),
                              "is too large (at most " + std::to_string(kMaxTitleBlanks) + ")"};
        f.space_y_axis = n > 0 ? static_cast<int>(n) : 0;
    }
    if (auto e = take(readFontSize(font_size_ticks), f.font_size_ticks))
        return *e;
    if (auto e = take(readFigureSide(size_x), f.width_in))
        return *e;
    if (auto e = take(readFigureSide(size_y), f.height_in))
        return *e;
    if (auto e = take(size_x_space.read(), f.left))
        return *e;
    if (auto e = take(size_y_space.read(), f.bottom))
        return *e;
    if (auto e = take(size_x_length.read(), f.width))
        return *e;
    if (auto e = take(size_y_length.read(), f.height))
        return *e;
    if (auto e = take(readFontSize(font_size_axes), f.font_size_axes))
        return *e;
    if (use == Use::PatternPlot) {
        if (auto e = take(readFontSize(font_size_legend), f.font_size_legend))
            return *e;
    } else {
        f.font_size_legend = font_size_legend.value().value_or(16);
    }

    f.width_px = static_cast<int>(std::floor(f.width_in * kFigureDpi));
    f.height_px = static_cast<int>(std::floor(f.height_in * kFigureDpi));
    return f;
}

}  // namespace velquin
