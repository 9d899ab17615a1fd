// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/FieldName.h"
#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// Bounds of what a figure may ask for. Generous for any journal figure or screen, and small
// enough that no value can make a drawing allocate without bound or draw a broken figure.
inline constexpr double kMinFigureInches = 1.0;
inline constexpr double kMaxFigureInches = 100.0;
inline constexpr double kMaxFigureMegapixels = 40.0;  // 160 MB as an image in memory
inline constexpr double kMinFontPoints = 1.0;
inline constexpr double kMaxFontShareOfFigure = 0.25;  // of the figure's smaller side
inline constexpr int kMaxTitleBlanks = 1000;
inline constexpr double kAxesBand = 0.25;      // the axes may reach this far outside the figure
inline constexpr double kMinAxesShare = 0.01;  // of the figure, for the axes' width and height

// What a setting's number counts, or that it holds text or one of its words; it decides the words
// of its bounds, how its default is written and which widget a window gives it.
enum class SettingUnit {
    Inches,        // of the figure
    Points,        // of a font; the upper bound is a share of the figure's smaller side
    Blanks,        // between the y-axis captions; no lower bound (below zero is none)
    FigureWidth,   // fraction of the figure's width
    FigureHeight,  // fraction of the figure's height
    Percent,       // of the highest observed intensity
    Degrees,       // of 2θ, or the x axis' quantity where it is Q or d
    Angstroms,     // a wavelength
    Factor,        // a multiplier
    SquarePoints,  // the area of a marker
    LinePoints,    // the width of a line
    Text,          // free text, in defaultWord; no number and no bounds
    Choice,        // one of the words; the default is defaultWord
};

// One graph setting wherever it appears: the Edit Graph window's caption, the style file's key,
// velquin-render's option and help, its default and the values it takes. The checks, the style
// file, velquin-render and the Edit Graph window all read it from here.
//
// A new number the figure draws with is one row here, with its FigureSettings member as `number`
// and the window that edits it, and the drawing code that reads it.
//
// Its kind, for a window that makes one widget a row:
//  - a number (every unit but Text and Choice): a line entry; `words` may hold words it takes
//    besides numbers ("auto" of the difference offset), which choiceWords() gives too;
//  - Text: a line entry of free text, any text but a line break; `defaultWord` is its default;
//  - Choice: one of `words`, say a combo box of choiceWords(); `defaultWord` is its default.
// defaultText(row) gives the text a field shows at first for every kind.
// The window whose field edits a setting.
enum class SettingWindow {
    EditGraph,      // the figure's size, axes and fonts
    PaperSettings,  // everything else a figure for a paper needs
};

// Where Edit Graph shows a setting: the row of its half of the window (the left or right pair of
// caption and entry columns), and the room inside its caption that keeps the captions in line.
struct WindowPlace {
    int row = 0;
    int half = 0;  // 0 left, 1 right
    int captionPadding = 0;
};

struct SettingDescriptor {
    FieldName name;
    LiveSetting GraphSettings::*member;
    SettingUnit unit;
    double defaultValue = 0;
    double low = 0;
    double high = 0;   // for Points, the share of the figure's smaller side
    const char* help;  // velquin-render's --help line, before the default
    int part = -1;     // place in an option of several numbers (--axes LEFT,BOTTOM,WIDTH,HEIGHT); -1 for one of its own
    std::span<const std::string_view> words = {};  // a Choice's words; a number's words besides numbers
    const char* defaultWord = nullptr;             // the default of Text and Choice; a number's is defaultValue
    // Where the checked figure takes the value as it is; none where the checks derive something
    // from it (the figure's pixels, the axes rectangle, the magnified region).
    double FigureSettings::*number = nullptr;
    std::string FigureSettings::*text = nullptr;
    bool patternOnly = false;  // read only by the figure of a pattern: the empty plot leaves it unchecked
    // The panel's own in a figure of several panels (velquin-render's --panel N:KEY=VALUE): each
    // panel may take another value; the others are the whole figure's.
    bool panelOwn = false;
    SettingWindow window;
    WindowPlace place = {};  // in Edit Graph; Paper Settings places its fields in the table's order
};

inline constexpr double kNoLowerBound = -std::numeric_limits<double>::infinity();
inline constexpr double kNoUpperBound = std::numeric_limits<double>::infinity();
// The default of a setting that may be left empty, which means "none".
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kMaxMagnification = 100.0;
inline constexpr double kDifferenceOffsetReach = 500.0;  // percent either way
inline constexpr double kMinRowShare = 1.0;              // percent, for the pitch and length of the rows of marks
inline constexpr double kMaxRowShare = 100.0;
inline constexpr double kMinMarkerArea = 0.1;  // square points
inline constexpr double kMaxMarkerArea = 400.0;
inline constexpr double kMinLineWidth = 0.05;  // points
inline constexpr double kMaxLineWidth = 10.0;

// In the order style files and --help list them.
// clang-format off
inline constexpr SettingDescriptor kSettingTable[] = {
    {.name = {"Figure Width", "figure_width", "--width"}, .member = &GraphSettings::size_x, .unit = SettingUnit::Inches,
     .defaultValue = kReferenceFigureWidth, .low = kMinFigureInches, .high = kMaxFigureInches,
     .help = "Figure width in inches, or with a unit: 88.5mm, 8.3cm, 3.25in",
     .window = SettingWindow::EditGraph, .place = {.row = 6, .half = 0, .captionPadding = 17}},
    {.name = {"Figure Height", "figure_height", "--height"}, .member = &GraphSettings::size_y, .unit = SettingUnit::Inches,
     .defaultValue = kReferenceFigureHeight, .low = kMinFigureInches, .high = kMaxFigureInches,
     .help = "Figure height in inches, or with a unit",
     .window = SettingWindow::EditGraph, .place = {.row = 1, .half = 1, .captionPadding = 15}},
    {.name = {"Font Size Axes", "font_size_axes", "--font-size-axes"}, .member = &GraphSettings::font_size_axes,
     .unit = SettingUnit::Points, .defaultValue = kDefaultFontPoints, .low = kMinFontPoints, .high = kMaxFontShareOfFigure,
     .help = "Axis title size in points", .number = &FigureSettings::font_size_axes,
     .window = SettingWindow::EditGraph, .place = {.row = 1, .half = 0, .captionPadding = 8}},
    {.name = {"Font Size Ticks", "font_size_ticks", "--font-size-ticks"}, .member = &GraphSettings::font_size_ticks,
     .unit = SettingUnit::Points, .defaultValue = kDefaultFontPoints, .low = kMinFontPoints, .high = kMaxFontShareOfFigure,
     .help = "Tick label size in points", .number = &FigureSettings::font_size_ticks,
     .window = SettingWindow::EditGraph, .place = {.row = 2, .half = 0, .captionPadding = 8}},
    {.name = {"Font Size Legend", "font_size_legend", "--font-size-legend"}, .member = &GraphSettings::font_size_legend,
     .unit = SettingUnit::Points, .defaultValue = kDefaultFontPoints, .low = kMinFontPoints, .high = kMaxFontShareOfFigure,
     .help = "Legend text size in points", .number = &FigureSettings::font_size_legend, .patternOnly = true,
     .window = SettingWindow::EditGraph, .place = {.row = 3, .half = 0, .captionPadding = 8}},
    {.name = {"Space Y axis", "space_y_axis", "--space-y-axis"}, .member = &GraphSettings::space_y_axis,
     .unit = SettingUnit::Blanks, .defaultValue = kDefaultTitleBlanks, .low = kNoLowerBound, .high = kMaxTitleBlanks,
     .help = "Blanks between the y-axis captions", .patternOnly = true,
     .window = SettingWindow::EditGraph, .place = {.row = 4, .half = 0, .captionPadding = 15}},
    {.name = {"Plot Start x", "plot_start_x", "--axes LEFT"}, .member = &GraphSettings::size_x_space,
     .unit = SettingUnit::FigureWidth, .defaultValue = kDefaultAxes.left, .low = -kAxesBand,
     .high = 1.0 + kAxesBand - kMinAxesShare, .help = "Left edge of the axes", .part = 0,
     .window = SettingWindow::EditGraph, .place = {.row = 2, .half = 1, .captionPadding = 16}},
    {.name = {"Plot Start y", "plot_start_y", "--axes BOTTOM"}, .member = &GraphSettings::size_y_space,
     .unit = SettingUnit::FigureHeight, .defaultValue = kDefaultAxes.bottom, .low = -kAxesBand,
     .high = 1.0 + kAxesBand - kMinAxesShare, .help = "Bottom edge of the axes", .part = 1,
     .window = SettingWindow::EditGraph, .place = {.row = 3, .half = 1, .captionPadding = 16}},
    {.name = {"Plot Width x", "plot_width_x", "--axes WIDTH"}, .member = &GraphSettings::size_x_length,
     .unit = SettingUnit::FigureWidth, .defaultValue = kDefaultAxes.width, .low = kMinAxesShare,
     .high = 1.0 + 2 * kAxesBand, .help = "Width of the axes", .part = 2,
     .window = SettingWindow::EditGraph, .place = {.row = 4, .half = 1, .captionPadding = 20}},
    {.name = {"Plot Width y", "plot_width_y", "--axes HEIGHT"}, .member = &GraphSettings::size_y_length,
     .unit = SettingUnit::FigureHeight, .defaultValue = kDefaultAxes.height, .low = kMinAxesShare,
     .high = 1.0 + 2 * kAxesBand, .help = "Height of the axes", .part = 3,
     .window = SettingWindow::EditGraph, .place = {.row = 5, .half = 1, .captionPadding = 20}},
    {.name = {"Difference Offset", "diff_offset", "--diff-offset"}, .member = &GraphSettings::diff_offset,
     .unit = SettingUnit::Percent, .defaultValue = kDefaultDifferenceOffset, .low = -kDifferenceOffsetReach,
     .high = kDifferenceOffsetReach,
     .help = "Height of the difference curve's zero line, in percent of the highest observed intensity, or auto: "
             "the curve just below the lowest row of reflection marks",
     .words = kAutomaticOffsetWords, .patternOnly = true, .panelOwn = true, .window = SettingWindow::PaperSettings},
    {.name = {"Magnify From", "magnify_from", "--magnify FROM"}, .member = &GraphSettings::magnify_from,
     .unit = SettingUnit::Degrees, .defaultValue = kNoValue, .low = kNoLowerBound, .high = kNoUpperBound,
     .help = "Angle (or Q or d, as --x-quantity says) from which the curves are magnified", .part = 0, .patternOnly = true, .panelOwn = true,
     .window = SettingWindow::PaperSettings},
    {.name = {"Magnify Factor", "magnify_factor", "--magnify FACTOR"}, .member = &GraphSettings::magnify_factor,
     .unit = SettingUnit::Factor, .defaultValue = 1, .low = 1, .high = kMaxMagnification,
     .help = "Magnification of the curves from that angle on", .part = 1, .patternOnly = true, .panelOwn = true,
     .window = SettingWindow::PaperSettings},
    {.name = {"Row Pitch", "row_pitch", "--row-pitch"}, .member = &GraphSettings::row_pitch,
     .unit = SettingUnit::Percent, .defaultValue = kDefaultRowPitch, .low = kMinRowShare, .high = kMaxRowShare,
     .help = "Distance between the rows of reflection marks, in percent of the highest observed intensity, or auto: "
             "a phase name's line and a gap in print, whatever the intensity range",
     .words = kAutomaticRowWords, .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Mark Length", "mark_length", "--mark-length"}, .member = &GraphSettings::mark_length,
     .unit = SettingUnit::Percent, .defaultValue = kDefaultMarkLength, .low = kMinRowShare, .high = kMaxRowShare,
     .help = "Length of the reflection marks, in percent of the highest observed intensity, or auto: as long as "
             "the legend's text is high in print",
     .words = kAutomaticRowWords, .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Marker Size", "marker_size", "--marker-size"}, .member = &GraphSettings::marker_size,
     .unit = SettingUnit::SquarePoints, .defaultValue = kDefaultMarkerArea, .low = kMinMarkerArea,
     .high = kMaxMarkerArea, .help = "Area of the observed points' markers in square points",
     .number = &FigureSettings::marker_area, .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Line Width", "line_width", "--line-width"}, .member = &GraphSettings::line_width,
     .unit = SettingUnit::LinePoints, .defaultValue = kDefaultLineWidth, .low = kMinLineWidth, .high = kMaxLineWidth,
     .help = "Width of the calculated and difference curves and of the markers' strokes in points",
     .number = &FigureSettings::line_width, .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Mark Width", "mark_width", "--mark-width"}, .member = &GraphSettings::mark_width,
     .unit = SettingUnit::LinePoints, .defaultValue = kDefaultLineWidth, .low = kMinLineWidth, .high = kMaxLineWidth,
     .help = "Width of the reflection marks in points", .number = &FigureSettings::mark_width, .patternOnly = true,
     .window = SettingWindow::PaperSettings},
    {.name = {"X Title", "x_title", "--x-title"}, .member = &GraphSettings::x_title, .unit = SettingUnit::Text,
     .help = "Title of the x axis, with the compound's math notation; empty for none", .defaultWord = kXAxisTitle,
     .text = &FigureSettings::x_title, .window = SettingWindow::PaperSettings},
    {.name = {"Y Title", "y_title", "--y-title"}, .member = &GraphSettings::y_title, .unit = SettingUnit::Text,
     .help = "Title of the y axis; empty for 'Residual / a.u.' and 'Intensity / a.u.' apart by --space-y-axis blanks",
     .defaultWord = "", .text = &FigureSettings::y_title, .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Legend Calculated", "legend_calculated", "--legend-calculated"},
     .member = &GraphSettings::legend_calculated, .unit = SettingUnit::Text,
     .help = "Legend entry of the calculated curve; empty for none", .defaultWord = kRefinementLabel,
     .text = &FigureSettings::legend_calculated, .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Legend Difference", "legend_difference", "--legend-difference"},
     .member = &GraphSettings::legend_difference, .unit = SettingUnit::Text,
     .help = "Legend entry of the difference curve; empty for none", .defaultWord = "",
     .text = &FigureSettings::legend_difference, .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Legend", "legend", "--legend"}, .member = &GraphSettings::legend, .unit = SettingUnit::Choice,
     .help = "Where the legend goes", .words = kLegendPositionWords, .defaultWord = kLegendPositionWords.front().data(),
     .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Minus Sign", "minus_sign", "--minus-sign"}, .member = &GraphSettings::minus_sign,
     .unit = SettingUnit::Choice,
     .help = "How negative tick labels are written: hyphen (-50) or minus (the typeset minus sign U+2212)",
     .words = kMinusSignWords, .defaultWord = kMinusSignWords.front().data(), .window = SettingWindow::PaperSettings},
    {.name = {"Y Scale", "y_scale", "--y-scale"}, .member = &GraphSettings::y_scale, .unit = SettingUnit::Choice,
     .help = "How the observed and calculated intensities stand on the y axis: linear, sqrt (square root) or log; "
             "sqrt and log put the difference curve and the rows of marks below as auto does, the difference "
             "linear on its own ticks, and label the intensity ticks in percent",
     .words = kYScaleWords, .defaultWord = kYScaleWords.front().data(), .patternOnly = true,
     .window = SettingWindow::PaperSettings},
    {.name = {"X Quantity", "x_quantity", "--x-quantity"}, .member = &GraphSettings::x_quantity,
     .unit = SettingUnit::Choice,
     .help = "What the x axis shows: 2theta in degrees, q = 4 pi sin(theta) / wavelength in 1/Angstrom, or d = "
             "wavelength / (2 sin(theta)) in Angstrom, descending to the right; the range fields and --magnify "
             "take it too, and q and d need --wavelength",
     .words = kXQuantityWords, .defaultWord = kXQuantityWords.front().data(), .patternOnly = true,
     .window = SettingWindow::PaperSettings},
    {.name = {"Wavelength", "wavelength", "--wavelength"}, .member = &GraphSettings::wavelength,
     .unit = SettingUnit::Angstroms, .defaultValue = kNoValue, .low = kMinWavelength, .high = kMaxWavelength,
     .help = "Wavelength of the pattern in Angstrom, or the name of a line: CuKa1 1.5405929, CuKa 1.5418711, "
             "MoKa1 0.70931715, CoKa1 1.7889965, AgKa1 0.55942178; empty for none",
     .words = kWavelengthWords, .patternOnly = true, .window = SettingWindow::PaperSettings},
    {.name = {"Panel Labels", "panel_labels", "--panel-labels"}, .member = &GraphSettings::panel_labels,
     .unit = SettingUnit::Choice,
     .help = "How the panels of a figure of several are labelled in their upper left corners, at the axis "
             "titles' size: (a), a, A, (A) or none",
     .words = kPanelLabelWords, .defaultWord = kPanelLabelWords.front().data(), .window = SettingWindow::PaperSettings},
};
// clang-format on

// An option of velquin-render that takes several settings at once, "--axes 0.2,0.2,0.7,0.7":
// the rows whose option starts with its name, in the order of their parts.
struct CompositeOption {
    const char* option;
    const char* help;
    const char* defaultText;  // when the defaults of its parts are not the default: "none"
};
// clang-format off
inline constexpr CompositeOption kCompositeOptions[] = {
    {"--axes", "Axes rectangle as fractions of the figure", nullptr},
    {"--magnify", "From FROM on to the right of the figure (an angle, or a Q or d as --x-quantity says), the "
                  "observed, calculated and difference curves drawn FACTOR times higher (1 to 100), with a dashed "
                  "line at FROM and the factor written above", "none"},
};
// clang-format on

// Whether a setting is one part of this composite option.
bool isPartOf(const SettingDescriptor& setting, const CompositeOption& option);

// The settings a composite option takes, in the order of its parts.
std::vector<const SettingDescriptor*> partsOf(const CompositeOption& option);

// The name velquin-render gives this part: "WIDTH" of "--axes WIDTH".
std::string partName(const SettingDescriptor& setting);

// Whether the setting may be left empty: a number for "none", or any text.
bool mayBeEmpty(const SettingDescriptor& setting);

// Whether the setting is a number (with or without words it also takes).
bool isNumeric(const SettingDescriptor& setting);

// The words a setting takes: a Choice's words, or those a number takes besides numbers ("auto"
// of the difference offset); empty for the others. A window offers a Choice's in a combo box.
std::span<const std::string_view> choiceWords(const SettingDescriptor& setting);

// Which of the setting's words a text is, blanks around and case aside; nothing for none.
std::optional<std::size_t> wordIndex(const SettingDescriptor& setting, std::string_view text);

// The font family: kept as GraphSettings::initial_font, not a live setting, and offered by Edit Graph
// as a menu of the families a figure is drawn in.
inline constexpr FieldName kFontName{"Font", "font", "--font"};
inline constexpr const char* kFontHelp = "Font family";

// The row of a setting.
const SettingDescriptor& describe(LiveSetting GraphSettings::*member);

// The text of a number of a setting, as its field shows it: "10.0" inches, "16" points, "0.18".
std::string defaultText(const SettingDescriptor& setting, double value);

// The default text of any setting, as its field shows it at first: the number's text, or the
// word or text of a Text or Choice row.
std::string defaultText(const SettingDescriptor& setting);

// One of the colours wherever it appears: the name a refusal reports it under, its style key and
// option, velquin-render's help, and the Edit Colors button and chooser title (none for the
// calculated curve and phases 4 to 8, which that window does not offer: Paper Settings does).
struct ColorDescriptor {
    FieldName name;
    std::string PlotColors::*member;
    const char* help;
    const char* button;
    const char* chooserTitle;
    // The colour an empty text stands for (phase 4 takes phase 1's); none where it must be given.
    std::string PlotColors::*follows = nullptr;
};

// In the order style files and --help list them.
// clang-format off
inline constexpr ColorDescriptor kColorTable[] = {
    {{"Refinement colour", "refinement", "--color-calc"}, &PlotColors::color_code, "Calculated curve, #rrggbb",
     nullptr, nullptr},
    {{"Experiment colour", "experiment", "--color-obs"}, &PlotColors::color_code_experiment,
     "Observed points, #rrggbb", "Select color for experiment", "Choose color for experimental data points"},
    {{"Residual colour", "residual", "--color-diff"}, &PlotColors::color_code_residual, "Difference curve, #rrggbb",
     "Select color for residual", "Choose color for residual"},
    {{"Reflection 1 colour", "reflection1", "--color-refl1"}, &PlotColors::color_code_reflection1,
     "Marks of phase 1 (and of 4 while --color-refl4 is empty), #rrggbb", "Select color for reflection 1",
     "Choose color for the first set of reflections"},
    {{"Reflection 2 colour", "reflection2", "--color-refl2"}, &PlotColors::color_code_reflection2,
     "Marks of phase 2 (and of 5 while --color-refl5 is empty), #rrggbb", "Select color for reflection 2",
     "Choose color for the second set of reflections"},
    {{"Reflection 3 colour", "reflection3", "--color-refl3"}, &PlotColors::color_code_reflection3,
     "Marks of phase 3, #rrggbb", "Select color for reflection 3", "Choose color for the third set of reflections"},
    {{"Reflection 4 colour", "reflection4", "--color-refl4"}, &PlotColors::color_code_reflection4,
     "Marks of phase 4, #rrggbb; empty: as phase 1", nullptr, nullptr, &PlotColors::color_code_reflection1},
    {{"Reflection 5 colour", "reflection5", "--color-refl5"}, &PlotColors::color_code_reflection5,
     "Marks of phase 5, #rrggbb; empty: as phase 2", nullptr, nullptr, &PlotColors::color_code_reflection2},
    {{"Reflection 6 colour", "reflection6", "--color-refl6"}, &PlotColors::color_code_reflection6,
     "Marks of phase 6, #rrggbb", nullptr, nullptr},
    {{"Reflection 7 colour", "reflection7", "--color-refl7"}, &PlotColors::color_code_reflection7,
     "Marks of phase 7, #rrggbb", nullptr, nullptr},
    {{"Reflection 8 colour", "reflection8", "--color-refl8"}, &PlotColors::color_code_reflection8,
     "Marks of phase 8 (phases 9 and above are pure blue), #rrggbb", nullptr, nullptr},
};
// clang-format on

// The row of a colour.
const ColorDescriptor& describe(std::string PlotColors::*member);

}  // namespace velquin
