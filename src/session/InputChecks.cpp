#include "session/InputChecks.h"

#include "pattern/NumberParse.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace velquin {

namespace {

// A bound as a user would type it: "0.25", "1e+200".
std::string shown(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string_view trimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A finite number typed into a field, blanks around it allowed.
Result<double> readNumber(const std::string& caption, const std::string& text)
{
    const std::string_view trimmed = trimBlanks(text);
    const auto value = parseDecimal(trimmed);
    if (!value)
        return InputError{caption, text, "is not a number"};
    if (std::isnan(*value))
        return InputError{caption, text, "is not a finite number"};
    if (std::isinf(*value)) {
        // "inf" is a word; "1e400" is a number too large for any axis or size.
        const bool spelledOut = std::none_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
        return InputError{caption, text, spelledOut ? "is not a finite number" : "is out of range"};
    }
    return *value;
}

Result<double> readSetting(const LiveSetting& setting)
{
    return readNumber(setting.caption(), setting.text());
}

Result<double> readBetween(const LiveSetting& setting, double low, double high, const std::string& unit)
{
    auto v = readSetting(setting);
    if (v && (*v < low || *v > high))
        return InputError{setting.caption(), setting.text(),
                          "must be between " + shown(low) + " and " + shown(high) + unit};
    return v;
}

Result<double> readFontSize(const LiveSetting& setting, double smallerSideInches)
{
    const double largest = std::floor(smallerSideInches * 72.0 * kMaxFontShareOfFigure);
    auto v = readSetting(setting);
    if (v && (*v < kMinFontPoints || *v > largest))
        return InputError{setting.caption(), setting.text(),
                          "must be between " + shown(kMinFontPoints) + " and " + shown(largest) +
                              " points for this figure size"};
    return v;
}

// One side of the axes rectangle: where it starts and how far it reaches, as fractions of the figure.
Result<void> checkAxesSide(const LiveSetting& start, const LiveSetting& length, double& startOut, double& lengthOut,
                           const char* dimension)
{
    const std::string unit = std::string(" (fraction of the figure ") + dimension + ")";
    auto s = readBetween(start, -kAxesBand, 1.0 + kAxesBand - kMinAxesShare, unit);
    if (!s)
        return s.error();
    auto l = readBetween(length, kMinAxesShare, 1.0 + 2 * kAxesBand, unit);
    if (!l)
        return l.error();
    if (*s + *l > 1.0 + kAxesBand)
        return InputError{length.caption(), length.text(),
                          "takes the axes beyond " + shown(1.0 + kAxesBand) + " of the figure " + dimension +
                              " (it starts at " + shown(*s) + ")"};
    startOut = *s;
    lengthOut = *l;
    return {};
}

}  // namespace

Result<FigureSettings> checkGraphSettings(const GraphSettings& settings, DrawingKind kind)
{
    FigureSettings f;

    // The order follows the order in which the drawing needs them.
    if (kind == DrawingKind::PatternPlot) {
        auto blanks = readSetting(settings.space_y_axis);
        if (!blanks)
            return blanks.error();
        if (*blanks > kMaxTitleBlanks)
            return InputError{settings.space_y_axis.caption(), settings.space_y_axis.text(),
                              "is too large (at most " + std::to_string(kMaxTitleBlanks) + ")"};
        f.space_y_axis = *blanks > 0 ? static_cast<int>(*blanks) : 0;
    }

    if (auto r = checkFontFamily(settings.initial_font); !r)
        return r.error();
    f.font_family = settings.initial_font;

    const std::string inches = " inches";
    auto width = readBetween(settings.size_x, kMinFigureInches, kMaxFigureInches, inches);
    if (!width)
        return width.error();
    auto height = readBetween(settings.size_y, kMinFigureInches, kMaxFigureInches, inches);
    if (!height)
        return height.error();
    f.width_in = *width;
    f.height_in = *height;
    f.width_px = static_cast<int>(std::floor(f.width_in * kFigureDpi));
    f.height_px = static_cast<int>(std::floor(f.height_in * kFigureDpi));
    const double megapixels = double(f.width_px) * double(f.height_px) / 1e6;
    if (megapixels > kMaxFigureMegapixels)
        return InputError{settings.size_y.caption(), settings.size_y.text(),
                          "makes a figure of " + shown(std::round(megapixels)) + " million pixels (at most " +
                              shown(kMaxFigureMegapixels) + ")"};

    const double smallerSide = std::min(f.width_in, f.height_in);
    auto ticks = readFontSize(settings.font_size_ticks, smallerSide);
    if (!ticks)
        return ticks.error();
    f.font_size_ticks = *ticks;

    if (auto r = checkAxesSide(settings.size_x_space, settings.size_x_length, f.axes.left, f.axes.width, "width"); !r)
        return r.error();
    if (auto r = checkAxesSide(settings.size_y_space, settings.size_y_length, f.axes.bottom, f.axes.height, "height");
        !r)
        return r.error();

    auto axes = readFontSize(settings.font_size_axes, smallerSide);
    if (!axes)
        return axes.error();
    f.font_size_axes = *axes;

    if (kind == DrawingKind::PatternPlot) {
        auto legend = readFontSize(settings.font_size_legend, smallerSide);
        if (!legend)
            return legend.error();
        f.font_size_legend = *legend;
    } else {
        f.font_size_legend = settings.font_size_legend.value().value_or(kDefaultFontPoints);
    }
    return f;
}

Result<std::optional<double>> checkRangeField(const std::string& caption, const std::string& text)
{
    if (text.empty())
        return std::optional<double>{};
    if (trimBlanks(text).empty())
        return InputError{caption, text, "holds only blanks; clear the field for the automatic value"};
    auto v = readNumber(caption, text);
    if (!v)
        return v.error();
    if (std::abs(*v) > kLargestRangeEnd)
        return InputError{caption, text, "is out of range (at most " + shown(kLargestRangeEnd) + " either way)"};
    return std::optional<double>{*v};
}

Result<PlotRanges> checkRangeFields(const MainFields& fields)
{
    PlotRanges ranges;
    ranges.compound = fields.compound;
    const std::pair<const char*, const std::string&> texts[] = {
        {kCaptionMinAngle, fields.minAngle},
        {kCaptionMaxAngle, fields.maxAngle},
        {kCaptionMinIntensity, fields.minIntensity},
        {kCaptionMaxIntensity, fields.maxIntensity},
    };
    std::optional<double>* outs[] = {&ranges.minAngle, &ranges.maxAngle, &ranges.minIntensity, &ranges.maxIntensity};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        auto v = checkRangeField(texts[i].first, texts[i].second);
        if (!v)
            return v.error();
        *outs[i] = *v;
    }
    return ranges;
}

namespace {

enum class RangeFault { None, TooWide, TooNarrow };

RangeFault rangeFault(AxisRange range)
{
    const double span = std::abs(range.upper - range.lower);
    if (!std::isfinite(span) || span > 2 * kLargestRangeEnd)
        return RangeFault::TooWide;
    if (span < kNarrowestRange)
        return RangeFault::TooNarrow;
    return RangeFault::None;
}

std::string narrowerThan()
{
    return "narrower than " + shown(kNarrowestRange) + ", too narrow to draw";
}

}  // namespace

Result<void> checkAxisRange(const std::string& caption, const std::string& text, AxisRange range)
{
    switch (rangeFault(range)) {
    case RangeFault::TooWide:
        return InputError{caption, text, "makes the range too wide to draw"};
    case RangeFault::TooNarrow:
        return InputError{caption, text, "makes the range " + narrowerThan()};
    case RangeFault::None:
        break;
    }
    return {};
}

Result<void> checkDataRange(const std::string& fileName, DataAxis axis, AxisRange range)
{
    const RangeFault fault = rangeFault(range);
    if (fault == RangeFault::None)
        return {};
    const std::string whose = fileName.empty() ? "The pattern's " : fileName + ": its ";
    const char* values = axis == DataAxis::Angle ? "angles give an angle" : "intensities give an intensity";
    return InputError{"", "",
                      whose + values + " range from " + shown(range.lower) + " to " + shown(range.upper) + ", " +
                          (fault == RangeFault::TooWide ? "too wide to draw" : narrowerThan())};
}

Result<int> checkResolution(const std::string& caption, const std::string& text, const FigureSettings& figure)
{
    auto v = readNumber(caption, text);
    if (!v)
        return v.error();
    if (*v != std::floor(*v) || *v < kMinExportDpi || *v > kMaxExportDpi)
        return InputError{caption, text,
                          "must be a whole number of dots per inch between " + std::to_string(kMinExportDpi) + " and " +
                              std::to_string(kMaxExportDpi)};
    const int dpi = static_cast<int>(*v);
    const double megapixels = figure.width_in * dpi * figure.height_in * dpi / 1e6;
    if (megapixels > kMaxExportMegapixels)
        return InputError{caption, text,
                          "makes an image of " + shown(std::round(megapixels)) + " million pixels (at most " +
                              shown(kMaxExportMegapixels) + "); lower the resolution or the figure size"};
    return dpi;
}

Result<void> checkFontFamily(const std::string& family)
{
    if (std::find(kFontOptions.begin(), kFontOptions.end(), family) != kFontOptions.end())
        return {};
    std::string offered;
    for (std::string_view option : kFontOptions)
        offered += (offered.empty() ? "" : ", ") + std::string(option);
    return InputError{"Font", family, "is not one of " + offered};
}

Result<void> checkColorText(const std::string& caption, const std::string& text)
{
    if (!isColorText(text))
        return InputError{caption, text, "is not a #rrggbb colour"};
    return {};
}

Result<void> setPlotColor(PlotColors& colors, std::string PlotColors::*color, const std::string& text)
{
    for (const ColorSlot& slot : kColorSlots) {
        if (slot.color != color)
            continue;
        if (auto r = checkColorText(slot.caption, text); !r)
            return r;
        colors.*color = text;
        return {};
    }
    return InputError{"", text, "is not one of the plot colours"};
}

Result<void> checkPlotColors(const PlotColors& colors)
{
    for (const ColorSlot& slot : kColorSlots)
        if (auto r = checkColorText(slot.caption, colors.*slot.color); !r)
            return r;
    return {};
}

Result<void> checkDrawable(const PatternData& pattern)
{
    if (!pattern.isLoaded())
        return InputError{"", "", "No pattern is loaded."};
    const bool scalable = std::any_of(pattern.intensity.begin(), pattern.intensity.end(),
                                      [](double v) { return std::isfinite(v) && v > 0; });
    if (!scalable)
        return InputError{"", "", "The pattern has no finite positive observed intensity to scale to."};
    return {};
}

}  // namespace velquin
