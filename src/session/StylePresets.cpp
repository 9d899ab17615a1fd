// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/StylePresets.h"

#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"
#include "figure/SettingTable.h"

#include <algorithm>
#include <vector>

namespace velquin {

namespace {

// The axes rectangle and the blanks between the y-axis captions that leave room for the titles,
// tick labels and legend at a journal's column width and font sizes.
struct ColumnLayout {
    AxesFraction axes;
    int titleBlanks;
};
constexpr ColumnLayout kSingleColumn{{0.17, 0.17, 0.8, 0.79}, 2};
constexpr ColumnLayout kDoubleColumn{{0.08, 0.11, 0.90, 0.86}, 8};

// What reads at a column's printed size: thin lines and small markers, so that thousands of
// background points stay points; rows of marks spaced for their names in print, and the
// difference curve just below them, whatever the number of phases and the range; one y-axis
// title, since two captions close together read as one; and the typeset minus sign.
constexpr const char* kColumnMarkerArea = "2.5";  // square points
constexpr const char* kColumnLineWidth = "0.5";   // points
constexpr const char* kColumnYTitle = "Intensity / a.u.";

// One journal column: its width as the publisher gives it, a height that suits a powder pattern
// at that width, and the font sizes its artwork guide asks for at the printed size. The user
// guide (docs/user-guide.md) names the guide each comes from.
struct JournalColumn {
    const char* name;
    const char* caption;
    const char* width;
    const char* height;
    int axesPoints, tickPoints, legendPoints;
    const ColumnLayout& layout;
};

// clang-format off
constexpr JournalColumn kJournalColumns[] = {
    {"iucr-single",     "IUCr journals, single column, 88.5 mm", "88.5mm", "65mm",  8, 7, 7, kSingleColumn},
    {"iucr-double",     "IUCr journals, double column, 180 mm",  "180mm",  "100mm", 8, 7, 7, kDoubleColumn},
    {"elsevier-single", "Elsevier, single column, 90 mm",        "90mm",   "66mm",  8, 7, 7, kSingleColumn},
    {"elsevier-double", "Elsevier, double column, 190 mm",       "190mm",  "105mm", 8, 7, 7, kDoubleColumn},
    {"acs-single",      "ACS, single column, 3.25 in",           "3.25in", "2.4in", 8, 7, 7, kSingleColumn},
    {"acs-double",      "ACS, double column, 7 in",              "7in",    "3.9in", 8, 7, 7, kDoubleColumn},
    {"rsc-single",      "RSC, single column, 8.3 cm",            "8.3cm",  "6.1cm", 7, 7, 7, kSingleColumn},
    {"rsc-double",      "RSC, double column, 17.1 cm",           "17.1cm", "9.5cm", 7, 7, 7, kDoubleColumn},
    {"nature-single",   "Nature, single column, 89 mm",          "89mm",   "65mm",  7, 6, 6, kSingleColumn},
    {"nature-double",   "Nature, double column, 183 mm",         "183mm",  "100mm", 7, 6, 6, kDoubleColumn},
    {"wiley-single",    "Wiley, single column, 80 mm",           "80mm",   "60mm",  8, 7, 7, kSingleColumn},
    {"wiley-double",    "Wiley, double column, 180 mm",          "180mm",  "100mm", 8, 7, 7, kDoubleColumn},
};
// clang-format on

// The Okabe-Ito palette, whose eight colours stay apart for the common kinds of colour blindness;
// yellow is left out, being faint on white. It sets the six colours Edit Colors offers.
// clang-format off
const PlotColors kColorBlindSafe{
    .color_code = "#D55E00",              // vermillion
    .color_code_experiment = "#000000",   // black
    .color_code_residual = "#0072B2",     // blue
    .color_code_reflection1 = "#009E73",  // bluish green
    .color_code_reflection2 = "#CC79A7",  // reddish purple
    .color_code_reflection3 = "#E69F00",  // orange
};
// clang-format on
constexpr std::string PlotColors::*kColorBlindSafeMembers[] = {
    &PlotColors::color_code,
    &PlotColors::color_code_experiment,
    &PlotColors::color_code_residual,
    &PlotColors::color_code_reflection1,
    &PlotColors::color_code_reflection2,
    &PlotColors::color_code_reflection3,
};

// What the journal presets draw in: ten colours besides the black points, each at least 3:1
// against white, which stay apart in normal vision and in the three common colour-vision
// deficiencies (tests/core/PresetPaletteTest.cpp measures them).
// clang-format off
const PlotColors kPrintPalette{
    .color_code = "#e84900",              // vermillion
    .color_code_experiment = "#000000",   // black
    .color_code_residual = "#249988",     // teal
    .color_code_reflection1 = "#000899",  // navy
    .color_code_reflection2 = "#7722ee",  // violet
    .color_code_reflection3 = "#882211",  // dark red
    .color_code_reflection4 = "#125544",  // dark green
    .color_code_reflection5 = "#8e7dff",  // lavender
    .color_code_reflection6 = "#ab6655",  // brick
    .color_code_reflection7 = "#604466",  // plum
    .color_code_reflection8 = "#8877aa",  // grey violet
};
// clang-format on

std::string line(const FieldName& name, const std::string& value)
{
    return std::string(name.styleKey) + " = " + value + "\n";
}

std::string columnStyle(const JournalColumn& column)
{
    const std::pair<LiveSetting GraphSettings::*, std::string> values[] = {
        {&GraphSettings::size_x, column.width},
        {&GraphSettings::size_y, column.height},
        {&GraphSettings::font_size_axes, std::to_string(column.axesPoints)},
        {&GraphSettings::font_size_ticks, std::to_string(column.tickPoints)},
        {&GraphSettings::font_size_legend, std::to_string(column.legendPoints)},
        {&GraphSettings::space_y_axis, std::to_string(column.layout.titleBlanks)},
        {&GraphSettings::size_x_space, plainDecimal(column.layout.axes.left)},
        {&GraphSettings::size_y_space, plainDecimal(column.layout.axes.bottom)},
        {&GraphSettings::size_x_length, plainDecimal(column.layout.axes.width)},
        {&GraphSettings::size_y_length, plainDecimal(column.layout.axes.height)},
        {&GraphSettings::diff_offset, std::string(kAutomaticOffsetWords.front())},
        {&GraphSettings::row_pitch, std::string(kAutomaticRowWords.front())},
        {&GraphSettings::mark_length, std::string(kAutomaticRowWords.front())},
        {&GraphSettings::marker_size, kColumnMarkerArea},
        {&GraphSettings::line_width, kColumnLineWidth},
        {&GraphSettings::mark_width, kColumnLineWidth},
        {&GraphSettings::y_title, kColumnYTitle},
        {&GraphSettings::minus_sign, std::string(kMinusSignWords.back())},
    };
    std::string text = "[graph]\n";
    for (const auto& [member, value] : values)
        text += line(describe(member).name, value);
    // The sans-serif journals ask for.
    text += line(kFontName, "Arial");
    return text;
}

// The colours given, or all of them.
std::string colorStyle(const PlotColors& colors, std::span<std::string PlotColors::*const> members = {})
{
    std::string text = "[colors]\n";
    for (const ColorDescriptor& color : kColorTable)
        if (members.empty() || std::find(members.begin(), members.end(), color.member) != members.end())
            text += line(color.name, colors.*color.member);
    return text;
}

std::vector<StylePreset> allPresets()
{
    std::vector<StylePreset> presets;
    for (const JournalColumn& column : kJournalColumns)
        presets.push_back({column.name, column.caption, columnStyle(column) + colorStyle(kPrintPalette)});
    presets.push_back({"colorblind", "Colours for colour-blind readers (Okabe-Ito)",
                       colorStyle(kColorBlindSafe, kColorBlindSafeMembers)});
    return presets;
}

}  // namespace

std::span<const StylePreset> stylePresets()
{
    static const std::vector<StylePreset> presets = allPresets();
    return presets;
}

const StylePreset* findStylePreset(std::string_view name)
{
    for (const StylePreset& preset : stylePresets())
        if (preset.name == name)
            return &preset;
    return nullptr;
}

}  // namespace velquin
