// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/InputChecks.h"

#include "base/Blanks.h"
#include "base/ColorText.h"
#include "base/ShownText.h"
#include "figure/FontTwins.h"
#include "figure/MathText.h"
#include "pattern/NumberParse.h"

#include <algorithm>
#include <cmath>

namespace velquin {

namespace {

// A finite number typed into a field, blanks around it allowed.
Result<double> readNumber(const std::string& caption, const std::string& text)
{
    const std::string_view trimmed = trimBlanks(text);
    const auto value = parseDecimal(trimmed);
    if (!value)
        return Error{caption, text, "is not a number"};
    // NaN is caught before the bounds are compared anywhere: every comparison with it is false, so
    // it would slip through tests such as *v < row.low. It also keeps NaN free to mean "no value"
    // in readSetting.
    if (std::isnan(*value))
        return Error{caption, text, "is not a finite number"};
    if (std::isinf(*value)) {
        // "inf" is a word; "1e400" is a number too large for any axis or size.
        const bool spelledOut =
            std::none_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
        return Error{caption, text, spelledOut ? "is not a finite number" : "is out of range"};
    }
    return *value;
}

Result<double> readNumber(const FieldName& name, const std::string& text)
{
    // The number is read under the caption alone, then only the reason is kept and the error built
    // again with Error::of, which has the whole FieldName to name the field by.
    auto v = readNumber(std::string(name.caption), text);
    if (!v)
        return Error::of(name, text, v.error().reason);
    return v;
}

// A length of the figure: inches, or a number with its unit ("88.5mm", "8.3 cm", "3.25in"), as
// journals give their column widths.
Result<double> readLength(const FieldName& name, const std::string& text)
{
    struct LengthUnit {
        std::string_view suffix;
        double perInch;
    };
    // The length is divided by perInch, so "88.5mm" gives 88.5 / 25.4, about 3.48 inches. Suffixes
    // match in lower case only.
    static constexpr LengthUnit kUnits[] = {{"mm", 25.4}, {"cm", 2.54}, {"in", 1.0}};
    const std::string_view trimmed = trimBlanks(text);
    for (const LengthUnit& unit : kUnits) {
        if (!trimmed.ends_with(unit.suffix))
            continue;
        // Trimming a second time takes away the blank between number and unit, so "8.3 cm" leaves
        // "8.3".
        const std::string_view number = trimBlanks(trimmed.substr(0, trimmed.size() - unit.suffix.size()));
        auto v = readNumber(name, std::string(number));
        // The error is built again with the whole text, so the refusal quotes what was typed, unit
        // included, and not just the part before the unit.
        if (!v)
            return Error::of(name, text, v.error().reason);
        return *v / unit.perInch;
    }
    return readNumber(name, text);
}

// The words after a setting's bounds.
std::string unitWords(SettingUnit unit)
{
    // The words follow a number directly, so those that are not empty begin with a blank. With no
    // default case, a compiler that warns about unhandled enumerators can point here when a unit
    // is added.
    switch (unit) {
    case SettingUnit::Inches: return " inches";
    case SettingUnit::Points: return " points for this figure size";
    case SettingUnit::Blanks: return "";
    case SettingUnit::FigureWidth: return " (fraction of the figure width)";
    case SettingUnit::FigureHeight: return " (fraction of the figure height)";
    case SettingUnit::Percent: return " percent";
    case SettingUnit::Degrees: return " degrees";
    case SettingUnit::Angstroms: return " Å";
    case SettingUnit::Factor: return "";
    case SettingUnit::SquarePoints: return " square points";
    case SettingUnit::LinePoints: return " points";
    case SettingUnit::Text: return "";
    case SettingUnit::Choice: return "";
    }
    return "";
}

// The words a refusal offers: "auto, upper-right, …".
std::string wordList(std::span<const std::string_view> words)
{
    std::string list;
    for (std::string_view word : words)
        list.append(list.empty() ? "" : ", ").append(word);
    return list;
}

// A text setting: any text on one line, since a style file holds it on one.
Result<std::string> readText(const GraphSettings& settings, LiveSetting GraphSettings::*member)
{
    const LiveSetting& setting = settings.*member;
    if (setting.text().find_first_of("\r\n") != std::string::npos)
        return Error::of(setting.name(), setting.text(), "holds a line break; it must be one line");
    return setting.text();
}

// Which of a Choice setting's words is given.
Result<std::size_t> readChoice(const GraphSettings& settings, LiveSetting GraphSettings::*member)
{
    const SettingDescriptor& row = describe(member);
    const LiveSetting& setting = settings.*member;
    // The index is the word's place in row.words. checkGraphSettings and readXAxisQuantity cast it
    // straight to an enum, so the words of such a row must stay in the order of the enumerators.
    if (const auto index = wordIndex(row, setting.text()))
        return *index;
    return Error::of(row.name, setting.text(), "is not one of " + wordList(row.words));
}

// A setting's number within its bounds; a font's upper bound follows the figure's smaller side.
// A setting that may be left empty is NaN when it is, and so is a number's word ("auto"); a
// Text or Choice setting is checked and reads as 0.
Result<double> readSetting(const GraphSettings& settings, LiveSetting GraphSettings::*member,
                           double smallerSideInches = 0)
{
    const SettingDescriptor& row = describe(member);
    const LiveSetting& setting = settings.*member;
    // The 0 returned for Text and Choice says only that the check passed. Their content has to be
    // fetched with readText or readChoice.
    if (row.unit == SettingUnit::Text) {
        if (auto text = readText(settings, member); !text)
            return text.error();
        return 0.0;
    }
    if (row.unit == SettingUnit::Choice) {
        if (auto word = readChoice(settings, member); !word)
            return word.error();
        return 0.0;
    }
    if (mayBeEmpty(row) && trimBlanks(setting.text()).empty())
        return kNoValue;
    // A word such as "auto" comes back as NaN without saying which word it was; a caller that
    // needs to know looks at the text again, as readXAxisQuantity does for a wavelength's name.
    if (wordIndex(row, setting.text()))
        return kNoValue;
    auto v = row.unit == SettingUnit::Inches ? readLength(row.name, setting.text())
                                             : readNumber(row.name, setting.text());
    if (!v) {
        // The reason is extended with the words the row also takes, giving for instance "is not a
        // number nor auto".
        if (!row.words.empty())
            return Error::of(row.name, setting.text(), v.error().reason + " nor " + wordList(row.words));
        return v;
    }
    // Only the upper bound refuses a count of blanks. A negative number passes here and is turned
    // into 0 in checkGraphSettings.
    if (row.unit == SettingUnit::Blanks) {
        if (*v > row.high)
            return Error::of(row.name, setting.text(), "is too large (at most " + shownBound(row.high) + ")");
        return v;
    }
    // For a size in points row.high is a fraction of the figure's smaller side. At 72 points per
    // inch, a side of 4 inches and a row.high of 0.1 would give floor(28.8) = 28. A call that
    // leaves smallerSideInches at 0 gets the bound 0, which refuses every positive size, so a
    // Points setting must be read with the side given.
    const double high = row.unit == SettingUnit::Points ? std::floor(smallerSideInches * kPointsPerInch * row.high)
                                                        : row.high;
    if (*v < row.low || *v > high)
        return Error::of(row.name, setting.text(),
                         "must be between " + shownBound(row.low) + " and " + shownBound(high) + unitWords(row.unit));
    return v;
}

// One side of the axes rectangle: where it starts and how far it reaches, as fractions of the figure.
Result<void> checkAxesSide(const GraphSettings& settings, LiveSetting GraphSettings::*start,
                           LiveSetting GraphSettings::*length, double& startOut, double& lengthOut)
{
    auto s = readSetting(settings, start);
    if (!s)
        return s.error();
    auto l = readSetting(settings, length);
    if (!l)
        return l.error();
    // Each value is within its own bounds by now, but the two together may still overrun the
    // figure. A start of 0.3 and a length of 0.8 reach 1.1, which passes only if kAxesBand is at
    // least 0.1. The refusal goes to the length and mentions the start.
    if (*s + *l > 1.0 + kAxesBand) {
        const SettingDescriptor& row = describe(length);
        const char* dimension = row.unit == SettingUnit::FigureWidth ? "width" : "height";
        return Error::of(row.name, (settings.*length).text(),
                         "takes the axes beyond " + shownBound(1.0 + kAxesBand) + " of the figure " + dimension +
                             " (it starts at " + shownBound(*s) + ")");
    }
    // The outputs are written only once both values and their sum have passed, so a refusal leaves
    // them as they were.
    startOut = *s;
    lengthOut = *l;
    return {};
}

// The x axis' quantity and the wavelength it needs: a number within its bounds or a line's name.
// Q and d without a wavelength are refused; 2θ reads none.
Result<XAxisQuantity> readXAxisQuantity(const GraphSettings& settings)
{
    XAxisQuantity axis;
    // The result is used without a test because checkGraphSettings has been through the whole
    // table for a pattern before it calls this; a text that is none of the words was refused
    // there.
    axis.quantity = static_cast<XQuantity>(*readChoice(settings, &GraphSettings::x_quantity));
    auto wavelength = readSetting(settings, &GraphSettings::wavelength);
    if (!wavelength)
        return wavelength.error();
    // NaN means the field holds a word or nothing. A line's name is then looked up for its
    // wavelength, and what has no wavelength stays NaN for the test below.
    axis.wavelength = std::isnan(*wavelength) ? namedWavelength(settings.wavelength.text()).value_or(kNoValue)
                                              : *wavelength;
    // The missing wavelength is reported on the quantity, since it is the choice of a converted
    // axis that makes an empty wavelength a mistake; the message then names the field to fill in.
    if (axis.converts() && std::isnan(axis.wavelength)) {
        const SettingDescriptor& wavelengthRow = describe(&GraphSettings::wavelength);
        return Error::of(describe(&GraphSettings::x_quantity).name, settings.x_quantity.text(),
                         std::string("needs a wavelength: set ") + wavelengthRow.name.caption + " (" +
                             wavelengthRow.name.option + ") in Å or to one of " + wordList(wavelengthRow.words));
    }
    return axis;
}

}  // namespace

Result<FigureSettings> checkGraphSettings(const GraphSettings& settings, DrawingKind kind)
{
    FigureSettings f;
    const bool pattern = kind == DrawingKind::PatternPlot;

    if (auto r = checkFontFamily(settings.initial_font); !r)
        return r.error();
    f.font_family = settings.initial_font;

    // The figure's size first: a font's upper bound follows its smaller side.
    auto width = readSetting(settings, &GraphSettings::size_x);
    if (!width)
        return width.error();
    auto height = readSetting(settings, &GraphSettings::size_y);
    if (!height)
        return height.error();
    f.width_in = *width;
    f.height_in = *height;
    // Pixels are rounded down, so 3.337 inches at 100 dots per inch give 333 pixels.
    f.width_px = static_cast<int>(std::floor(f.width_in * kFigureDpi));
    f.height_px = static_cast<int>(std::floor(f.height_in * kFigureDpi));
    // The sides are made doubles before they are multiplied, so a large figure cannot overflow an
    // int and slip under the limit.
    const double megapixels = double(f.width_px) * double(f.height_px) / 1e6;
    if (megapixels > kMaxFigureMegapixels)
        return Error::of(settings.size_y.name(), settings.size_y.text(),
                         "makes a figure of " + shownBound(std::round(megapixels)) + " million pixels (at most " +
                             shownBound(kMaxFigureMegapixels) + ")");
    // The table pass needs this for the upper bound of the sizes in points, which is why width and
    // height are read ahead of their own rows.
    const double smallerSide = std::min(f.width_in, f.height_in);

    // Every setting the figure reads within its bounds, in the table's order; those the figure
    // takes as they are go straight in.
    for (const SettingDescriptor& row : kSettingTable) {
        // Pattern-only rows are not checked for an empty plot, so their texts may hold anything
        // then. Code that reads such a setting without testing the result has to stay below the
        // early return for the empty plot.
        if (row.patternOnly && !pattern)
            continue;
        if (row.unit == SettingUnit::Text) {
            auto text = readText(settings, row.member);
            if (!text)
                return text.error();
            // A row without a member to store into is still checked; only the copying is left out.
            if (row.text)
                f.*row.text = std::move(text).value();
            continue;
        }
        auto v = readSetting(settings, row.member, smallerSide);
        if (!v)
            return v.error();
        // A setting left empty or given as a word is stored as NaN here. Rows without a number
        // member are checked now and read again further down, where they are turned into an enum,
        // an optional or an integer.
        if (row.number)
            f.*row.number = *v;
    }

    // What the figure derives from the values checked above.
    if (auto r = checkAxesSide(settings, &GraphSettings::size_x_space, &GraphSettings::size_x_length, f.axes.left,
                               f.axes.width);
        !r)
        return r.error();
    if (auto r = checkAxesSide(settings, &GraphSettings::size_y_space, &GraphSettings::size_y_length, f.axes.bottom,
                               f.axes.height);
        !r)
        return r.error();
    // The index 1 stands for the second word of the setting's row, so changing the order of those
    // words would turn the meaning round.
    f.minus_sign = *readChoice(settings, &GraphSettings::minus_sign) == 1;
    f.panel_labels = static_cast<PanelLabelStyle>(*readChoice(settings, &GraphSettings::panel_labels));
    // The legend's size is taken straight from its setting here, and a setting that gives no value
    // falls back to the default instead of refusing the plot.
    if (!pattern) {
        // The empty plot has no legend; its text size is kept for the figure that follows.
        f.font_size_legend = settings.font_size_legend.value().value_or(kDefaultFontPoints);
        return f;
    }
    // From here on results are used without a test: for a pattern the table pass has read every
    // row, and the same text reads the same way again. These calls leave out the smaller side, so
    // none of them may be for a setting in points.
    const double blanks = *readSetting(settings, &GraphSettings::space_y_axis);
    // The fraction is cut off, so 2.7 blanks become 2. Testing for a positive number first also
    // keeps a huge negative one, which readSetting lets through, away from a cast to int that
    // could not hold it.
    f.space_y_axis = blanks > 0 ? static_cast<int>(blanks) : 0;
    const double offset = *readSetting(settings, &GraphSettings::diff_offset);
    // NaN, the mark of an empty field or a word, becomes an empty optional, so the drawing need
    // not know of the NaN convention.
    f.difference_offset = std::isnan(offset) ? std::nullopt : std::optional(offset);
    for (auto [member, out] :
         {std::pair{&GraphSettings::row_pitch, &f.row_pitch}, std::pair{&GraphSettings::mark_length, &f.mark_length}}) {
        // Both settings follow the same rule as the difference offset: no number gives no value.
        const double value = *readSetting(settings, member);
        *out = std::isnan(value) ? std::nullopt : std::optional(value);
    }
    f.legend_position = static_cast<LegendPosition>(*readChoice(settings, &GraphSettings::legend));
    f.y_scale = static_cast<YScale>(*readChoice(settings, &GraphSettings::y_scale));
    const auto axis = readXAxisQuantity(settings);
    if (!axis)
        return axis.error();
    // This has to be set before the magnification below, which asks the axis whether it descends.
    f.x_axis = *axis;
    const double from = *readSetting(settings, &GraphSettings::magnify_from);
    const double factor = *readSetting(settings, &GraphSettings::magnify_factor);
    // Without a start, or with a factor of exactly 1, there is nothing to magnify, and
    // f.magnification is left as it was made.
    if (!std::isnan(from) && factor != 1)
        f.magnification = Magnification{from, factor, f.x_axis.descending()};
    f.phase_names = settings.phase_names;
    return f;
}

// Collects the texts that are too small into one line and returns an empty string when there are
// none. `label` picks which of a field's names is shown; it must not be null for the three
// settings listed here, since a std::string is built from it.
std::string smallTextWarning(const FigureSettings& figure, DrawingKind kind, const char* FieldName::*label)
{
    // Titles and legend entries may carry sub- and superscripts, printed smaller than their text;
    // tick labels are numbers alone.
    struct Text {
        LiveSetting GraphSettings::*member;
        double points;
        bool scripts;
    };
    std::string small;
    for (const Text& text : {Text{&GraphSettings::font_size_axes, figure.font_size_axes, true},
                             Text{&GraphSettings::font_size_ticks, figure.font_size_ticks, false},
                             Text{&GraphSettings::font_size_legend, figure.font_size_legend, true}}) {
        if (kind == DrawingKind::EmptyPlot && text.member == &GraphSettings::font_size_legend)
            continue;
        // The size of a first-level script is worked out even when the text itself is large
        // enough, because the text can be readable while its subscripts are not.
        const double script = scriptPoints(text.points, 1);
        const bool smallScript = text.scripts && script < kSmallestReadablePoints;
        if (text.points >= kSmallestReadablePoints && !smallScript)
            continue;
        small += (small.empty() ? "" : ", ") + std::string(describe(text.member).name.*label) + " " +
                 shownBound(text.points);
        // The script size is rounded to a tenth for showing only, 4.26 becoming 4.3; the
        // comparison above used the exact value.
        if (smallScript)
            small += " (scripts " + shownBound(std::round(script * 10) / 10) + ")";
    }
    if (small.empty())
        return small;
    return small + " points: text smaller than " + shownBound(kSmallestReadablePoints) +
           " points at the figure's size may be unreadable in print";
}

Result<std::pair<int, std::string>> readPhaseName(const std::string& number, const std::string& name)
{
    // Blanks around the number are allowed, and the bounds include both end values. The name is
    // handed back as given, without a check, and an empty one is no error here.
    const auto phase = parseInteger(trimBlanks(number));
    if (!phase || *phase < kFirstNamedPhase || *phase > kLastNamedPhase)
        return Error::plain(Error::Kind::Input, "'" + shownText(number) + "' is not a phase number from " +
                                                    std::to_string(kFirstNamedPhase) + " to " +
                                                    std::to_string(kLastNamedPhase));
    return std::pair{*phase, name};
}

Result<std::optional<double>> checkRangeField(const FieldName& name, const std::string& text)
{
    // An empty field is a valid answer, an optional without a value, and stands for the automatic
    // end. Blanks alone are refused instead of being taken as empty, because the field looks empty
    // but is not.
    if (text.empty())
        return std::optional<double>{};
    if (trimBlanks(text).empty())
        return Error::of(name, text, "holds only blanks; clear the field for the automatic value");
    auto v = readNumber(name, text);
    if (!v)
        return v.error();
    // The limit holds for the size of the number whatever its sign, so one test covers both ends.
    if (std::abs(*v) > kLargestRangeEnd)
        return Error::of(name, text, "is out of range (at most " + shownBound(kLargestRangeEnd) + " either way)");
    return std::optional<double>{*v};
}

Result<PlotRanges> checkRangeFields(const MainFields& fields)
{
    PlotRanges ranges;
    ranges.compound = fields.compound;
    const std::pair<std::string MainFields::*, std::optional<double>*> ends[] = {
        {&MainFields::minAngle, &ranges.minAngle},
        {&MainFields::maxAngle, &ranges.maxAngle},
        {&MainFields::minIntensity, &ranges.minIntensity},
        {&MainFields::maxIntensity, &ranges.maxIntensity},
    };
    // The fields are read in the order of the list and the first bad one ends the check. Each end
    // is judged alone; whether two ends make a range that can be drawn is for checkAxisRange.
    for (const auto& [field, out] : ends) {
        auto v = checkRangeField(describe(field).name, fields.*field);
        if (!v)
            return v.error();
        *out = *v;
    }
    return ranges;
}

Result<void> checkAxisRange(const FieldName& name, const std::string& text, AxisRange range)
{
    // The fault belongs to the range as a whole, so the caller chooses the field to blame and
    // passes its name and text.
    switch (rangeFault(range)) {
    case RangeFault::TooWide: return Error::of(name, text, "makes the range too wide to draw");
    case RangeFault::TooNarrow: return Error::of(name, text, "makes the range " + narrowerThanDrawable());
    case RangeFault::None: break;
    }
    return {};
}

Result<int> checkResolution(const std::string& caption, const std::string& text, const FigureSettings& figure)
{
    auto v = readNumber(caption, text);
    if (!v)
        return v.error();
    // Comparing with the rounded-down value refuses 300.5 but takes "300.0". The bounds are tested
    // before the cast below, so the number is known to fit there.
    if (*v != std::floor(*v) || *v < kMinExportDpi || *v > kMaxExportDpi)
        return Error{caption, text,
                     "must be a whole number of dots per inch between " + std::to_string(kMinExportDpi) + " and " +
                         std::to_string(kMaxExportDpi)};
    const int dpi = static_cast<int>(*v);
    // The product starts from a double and stays one, so it cannot overflow. A figure of 8 by 6
    // inches at 600 dots per inch has 4800 × 3600 pixels, 17.28 million. A resolution within its
    // bounds can therefore still be refused for a large figure.
    const double megapixels = figure.width_in * dpi * figure.height_in * dpi / 1e6;
    if (megapixels > kMaxExportMegapixels)
        return Error{caption, text,
                     "makes an image of " + shownBound(std::round(megapixels)) + " million pixels (at most " +
                         shownBound(kMaxExportMegapixels) + "); lower the resolution or the figure size"};
    return dpi;
}

namespace {

// C0 controls and DEL, and the C1 controls as UTF-8 writes them (0xC2 0x80 to 0xC2 0x9F).
bool hasControlCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // char may be signed, and then 0xC2 would be negative and count as less than 0x20; the
        // cast keeps bytes of UTF-8 letters from being taken for controls.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            return true;
        // 0xC2 also begins printable characters, such as © (0xC2 0xA9), so the second byte
        // decides. A 0xC2 at the very end has none and is not counted.
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f)
            return true;
    }
    return false;
}

}  // namespace

Result<void> checkFontFamily(const std::string& family)
{
    // Whether it is installed is for the drawing to find out: a family that is not is drawn in
    // a stand-in and said so.
    if (family.empty())
        return Error::of(kFontName, family,
                         "is empty; give a font family such as " + std::string(kFontOptions.front()));
    if (hasControlCharacter(family))
        return Error::of(kFontName, family, "holds a control character, which no font family name has");
    return {};
}

std::string fontStandInNote(const std::string& family, const std::string& drawn)
{
    // The family is the user's text and goes through shownText; the note on equal widths is added
    // only when the font drawn is a metric twin of the one asked for.
    return shownText(family) + " is not installed; drawn in " + drawn +
           (isMetricTwin(family, drawn) ? ", a metric twin (the same widths)" : "");
}

namespace {

Result<void> checkColor(const ColorDescriptor& row, const std::string& text)
{
    // A colour that follows another may be left empty.
    if (row.follows && text.empty())
        return {};
    if (!isColorText(text))
        return Error::of(row.name, text, "is not a #rrggbb colour");
    return {};
}

}  // namespace

Result<void> setPlotColor(PlotColors& colors, std::string PlotColors::*color, const std::string& text)
{
    // The check comes before the assignment, so a refused text leaves the colour as it was.
    if (auto r = checkColor(describe(color), text); !r)
        return r;
    colors.*color = text;
    return {};
}

Result<void> checkPlotColors(const PlotColors& colors)
{
    // Rows are checked in the table's order and the first refusal is returned, so one call reports
    // at most one bad colour.
    for (const ColorDescriptor& row : kColorTable)
        if (auto r = checkColor(row, colors.*row.member); !r)
            return r;
    return {};
}

}  // namespace velquin
