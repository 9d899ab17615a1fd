// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"
#include "pattern/PatternData.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquin {

// The range fields as checked: a number, or nothing where the pattern gives the value.
struct PlotRanges {
    std::string compound;  // as typed; empty for the default label
    std::optional<double> minAngle;
    std::optional<double> maxAngle;
    std::optional<double> minIntensity;
    std::optional<double> maxIntensity;
};

struct AxisRange {
    double lower = 0;
    double upper = 1;
    bool operator==(const AxisRange&) const = default;
};

// One drawn series: x in the x axis' quantity (degrees 2θ, or Q or d), y in percent of the
// highest observed intensity.
// Values that are not finite are NaN in y, which leaves a gap.
struct DataSeries {
    std::span<const double> x;
    std::vector<double> y;
    std::string color;
};

// The reflection marks of one phase: vertical segments from bottom to top at each position.
struct MarkGroup {
    int phase = 0;
    std::string color;
    double bottom = 0;
    double top = 0;
    std::vector<double> positions;
    std::vector<double> angles;  // 2θ of each position where the x axis shows Q or d; empty for 2θ
    std::string name;            // the phase's name as the user gave it, empty for none
};

// What the rows of reflection marks, the difference curve's automatic place and the automatic
// intensity range are made of, kept with the model so that the rows can be laid out again for
// another top of the range (the legend may raise it). In percent of the highest observed
// intensity, as drawn.
struct RowFit {
    std::vector<int> phases;  // one row each, ascending
    // Fixed in percent, or as a share of the intensity range's height: the points asked for in
    // print over the axes' height in points.
    std::optional<double> pitch;
    std::optional<double> length;
    double pitchShare = 0;
    double lengthShare = 0;
    std::optional<double> offset;  // the difference curve's zero line; none for automatic
    // The lowest of the observed and calculated curves over the shown angles (infinite for none),
    // and the difference curve's highest shown point about its zero line (0 for none).
    double lowestShownCurve = 0;
    double highestShownDifference = 0;
    // What the range holds besides the rows: the observed points drawn, and the difference
    // curve about its zero line (lowest value, and the extent drawn). Each low above its high
    // when there is none.
    double observedLow = 0, observedHigh = -1;
    double differenceLow = 0, differenceHigh = -1;
    double lowestDifference = 0;
    // The range fields; an empty one is automatic.
    std::optional<double> minIntensity;
    std::optional<double> maxIntensity;
};

inline constexpr const char* kDefaultCompound = "Experiment";
// The automatic intensity range: from this far below the lowest thing drawn (the difference
// curve, in its default place) to the fixed top, or to this far above anything drawn higher.
inline constexpr double kDefaultMinIntensityBelowDifference = 15.0;
inline constexpr double kDefaultMaxIntensity = 120.0;
inline constexpr double kDefaultMaxIntensityAboveData = 20.0;

// Everything a figure shows, checked and in plot units; the Qt side only turns it into pixels.
// The curves' values are as drawn: with the difference offset and any magnification applied.
// The series refer to the pattern's angles, so the pattern must outlive the model, unless
// `angles` holds them: then the figure drawn shares them instead of copying them. Where the x
// axis shows Q or d, `angles` holds the series' x values and `two_theta` the pattern's angles.
struct FigureModel {
    FigureSettings settings;
    std::string x_title{kXAxisTitle};
    std::string y_title;  // empty for the empty plot
    AxisRange x_range{10, 80};
    AxisRange y_range{0, 1};
    bool y_top_automatic = false;  // the top of y_range came from the data, not from a field

    bool has_pattern = false;
    double i_max = 0;
    DataSeries observed;
    DataSeries calculated;
    DataSeries difference;
    std::shared_ptr<const std::vector<double>> angles;  // the series' x values, when shared
    std::span<const double> two_theta;                  // the pattern's angles, point by point
    std::vector<MarkGroup> marks;                       // ascending phase
    RowFit rows;                                        // what the rows and the automatic range are made of
    double difference_offset = 0;                       // the difference curve's zero line as drawn
    IntensityScale intensity_scale;                     // how the observed and calculated heights read
    std::string cmpd;                                   // legend label of the observed points
    std::vector<std::string> notes;                     // settings that draw nothing for this pattern, said to the user
};

// The empty plot: axes 10 to 80 by 0 to 1 and the x-axis title.
FigureModel buildEmptyFigure(const FigureSettings& settings);

// The pattern plot from checked inputs. The pattern must be drawable: at least one point and a
// finite observed intensity above zero.
FigureModel buildPatternFigure(const PatternData& pattern, const FigureSettings& settings, const PlotColors& colors,
                               const PlotRanges& ranges);

// "Residual / a.u." + n blanks + "Intensity / a.u." + n blanks.
std::string yAxisTitle(int blanks);

// Widens a range whose ends are equal by 5 % of their magnitude (0 becomes -0.05..0.05).
AxisRange widenIfEmpty(AxisRange range);

}  // namespace velquin
