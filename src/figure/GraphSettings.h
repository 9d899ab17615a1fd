// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/FieldName.h"
#include "figure/IntensityScale.h"
#include "figure/XQuantity.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// A setting that lives as the text of its entry field and is converted at every read,
// so what is typed is the setting (there is no Apply step).
class LiveSetting {
public:
    LiveSetting() = default;
    LiveSetting(const FieldName& name, std::string text) : name_(&name), text_(std::move(text)) {}

    const FieldName& name() const { return *name_; }
    std::string caption() const { return name_->caption; }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // For a numeric setting, the number the text holds (blanks around allowed, locale-free), or nothing for
    // text that is not a finite number.
    std::optional<double> value() const;

private:
    const FieldName* name_ = nullptr;
    std::string text_;
};

// Figures are drawn at 100 dots per inch; font sizes are in points of 1/72 inch.
inline constexpr double kFigureDpi = 100.0;
inline constexpr double kPointsPerInch = 72.0;

// The axes rectangle as fractions of the figure: left, bottom, width, height (bottom counted upwards).
struct AxesFraction {
    double left = 0, bottom = 0, width = 0, height = 0;
    bool operator==(const AxesFraction&) const = default;
};

// Defaults of every graph setting. The figure size follows the screen: the default figure of
// the reference screen, scaled linearly with the screen in each direction.
inline constexpr int kReferenceScreenWidth = 1536;
inline constexpr int kReferenceScreenHeight = 864;
inline constexpr double kReferenceFigureWidth = 10.0;  // inches
inline constexpr double kReferenceFigureHeight = 6.0;  // inches
inline constexpr int kDefaultFontPoints = 16;
inline constexpr int kDefaultTitleBlanks = 10;
inline constexpr AxesFraction kDefaultAxes{0.18, 0.23, 0.78, 0.68};
inline constexpr double kDefaultDifferenceOffset = -35.0;  // percent of the highest observed intensity
// Rows of reflection marks: phase p from -2 - pitch * p up to length above that, in percent.
inline constexpr double kFirstRowTop = -2.0;
inline constexpr double kDefaultRowPitch = 10.0;
inline constexpr double kDefaultMarkLength = 10.0;
// "+" markers of 10 square points; curves and marks in the usual one-pixel line at 100 dots
// per inch (0.72 pt): crisp on screen, and the stroke the rasteriser draws fastest.
inline constexpr double kDefaultMarkerArea = 10.0;  // square points
inline constexpr double kDefaultLineWidth = 0.72;   // points
inline constexpr const char* kXAxisTitle = "2$\\theta$ / deg.";
inline constexpr const char* kRefinementLabel = "Refinement";
inline constexpr std::array<std::string_view, 6> kFontOptions{"Times New Roman", "Arial",   "Gabriola",
                                                              "Courier New",     "Cambria", "Calibri"};

// From an angle on, the curves drawn this many times higher to show weak peaks.
struct Magnification {
    double from = 0;  // in the x axis' quantity
    double factor = 1;
    // The magnified values lie below `from`, not above: those of d, which falls as the angle rises.
    bool downward = false;
    bool operator==(const Magnification&) const = default;

    bool covers(double x) const { return downward ? x <= from : x >= from; }
    // Whether the line at `from` stands within a shown range from `low` to `high`: not at the end
    // where the magnified part starts with the axes.
    bool lineWithin(double low, double high) const
    {
        return downward ? from >= low && from < high : from > low && from <= high;
    }
};

// The name of each phase's row of reflection marks, by phase number; a phase without one has no label.
using PhaseNames = std::map<int, std::string>;
inline constexpr int kFirstNamedPhase = 1;
inline constexpr int kLastNamedPhase = 999;

// Where the legend goes: placed automatically over no drawn data, in a corner of the axes,
// above the axes, or not drawn.
enum class LegendPosition { Auto, UpperRight, UpperLeft, LowerLeft, LowerRight, Outside, None };
// The words of each position, in the order of the enum.
inline constexpr std::array<std::string_view, 7> kLegendPositionWords{"auto",       "upper-right", "upper-left",
                                                                      "lower-left", "lower-right", "outside",
                                                                      "none"};
// The word a difference offset takes besides numbers: just below the lowest row of marks.
inline constexpr std::array<std::string_view, 1> kAutomaticOffsetWords{"auto"};
// The word the rows' pitch and the marks' length take besides numbers: sized in points of the
// printed figure, to the phases' names.
inline constexpr std::array<std::string_view, 1> kAutomaticRowWords{"auto"};
// How a negative tick label is written: with the hyphen-minus of the keyboard ("-50"), or with
// the minus sign typesetters use (U+2212, "−50").
inline constexpr std::array<std::string_view, 2> kMinusSignWords{"hyphen", "minus"};
// How the panels of a figure of several are labelled: "(a)", "a", "A", "(A)", or not at all.
enum class PanelLabelStyle { ParenLower, Lower, Upper, ParenUpper, None };
// The words of each style, in the order of the enum.
inline constexpr std::array<std::string_view, 5> kPanelLabelWords{"(a)", "a", "A", "(A)", "none"};

// Settings as a drawing reads them, every value checked.
struct FigureSettings {
    int width_px = 0;
    int height_px = 0;
    double width_in = 0;
    double height_in = 0;
    AxesFraction axes;
    double font_size_axes = 0;
    double font_size_ticks = 0;
    double font_size_legend = 0;
    int space_y_axis = 0;
    std::string font_family;
    std::optional<double> difference_offset = kDefaultDifferenceOffset;  // none for "auto"
    std::optional<double> row_pitch = kDefaultRowPitch;                  // none for "auto"
    std::optional<double> mark_length = kDefaultMarkLength;              // none for "auto"
    double marker_area = kDefaultMarkerArea;
    double line_width = kDefaultLineWidth;            // the curves and the markers' strokes
    double mark_width = kDefaultLineWidth;            // the reflection marks
    std::string x_title{kXAxisTitle};                 // empty for none
    std::string y_title;                              // empty for the captions spaced by space_y_axis
    std::string legend_calculated{kRefinementLabel};  // empty for no entry
    std::string legend_difference;                    // empty for no entry
    std::optional<Magnification> magnification;       // none for a factor of 1 or no angle
    PhaseNames phase_names;
    LegendPosition legend_position = LegendPosition::Auto;
    bool minus_sign = false;  // negative tick labels with U+2212, not the hyphen-minus
    XAxisQuantity x_axis;     // what the x axis shows of the angles
    YScale y_scale = YScale::Linear;
    PanelLabelStyle panel_labels = PanelLabelStyle::ParenLower;
};

// Shortest decimal text that converts back to the same double, with ".0" after a whole number.
std::string shortestDecimal(double value);
// Shortest decimal text of a number as a user types it: "16", "0.18".
std::string plainDecimal(double value);

// Figure size, fonts, axes rectangle, difference offset, rows of marks, strokes, wording,
// legend, magnified region and phase names of every figure. What each numeric setting is called, where it is kept and
// which values it takes is said once, in the setting table (figure/SettingTable.h).
struct GraphSettings {
    static constexpr const auto& font_options = kFontOptions;

    LiveSetting size_x;
    LiveSetting size_y;
    LiveSetting font_size_axes;
    LiveSetting font_size_ticks;
    LiveSetting font_size_legend;
    LiveSetting space_y_axis;
    LiveSetting size_x_space;
    LiveSetting size_y_space;
    LiveSetting size_x_length;
    LiveSetting size_y_length;
    LiveSetting diff_offset;
    LiveSetting magnify_from;  // empty for no magnification
    LiveSetting magnify_factor;
    LiveSetting row_pitch;
    LiveSetting mark_length;
    LiveSetting marker_size;
    LiveSetting line_width;
    LiveSetting mark_width;
    LiveSetting x_title;
    LiveSetting y_title;  // empty for the default captions
    LiveSetting legend_calculated;
    LiveSetting legend_difference;  // empty for no entry
    LiveSetting legend;
    LiveSetting minus_sign;
    LiveSetting x_quantity;
    LiveSetting wavelength;  // empty for none
    LiveSetting y_scale;
    LiveSetting panel_labels;
    std::string initial_font{font_options.front()};
    PhaseNames phase_names;

    // Every setting at its default, for the reference screen.
    GraphSettings();

    // Defaults for a screen of the given size: the figure scales with the screen,
    // 10 x 6 inches on a 1536 x 864 screen.
    static GraphSettings forScreen(int screenWidth, int screenHeight);
};

}  // namespace velquin
