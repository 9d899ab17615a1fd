// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/FigureModel.h"
#include "series/ColorMap.h"
#include "series/SeriesBands.h"
#include "series/SeriesOrder.h"
#include "series/SeriesSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace velquin {

// One pattern of a series as read: its place and label, and its curve, shared with what keeps
// the curves read (a window redrawing a followed series reads only the files that changed).
struct SeriesMember {
    SeriesPattern pattern;
    std::shared_ptr<const SeriesProfile> profile;
};

// One pattern as its series figure draws it.
struct SeriesEntry {
    SeriesMember member;
    SeriesBand band;    // the map's rows it fills, in label units
    double factor = 1;  // percent of the scale per unit of intensity
    double offset = 0;  // the waterfall's shift upwards, in percent
    Rgb color{};        // the waterfall curve's colour along the series
};

// Everything a series figure shows, checked: the Qt side only turns it into pixels.
struct SeriesFigureModel {
    FigureSettings settings;
    SeriesSettings series;
    const ColorMap* colorMap = &ColorMap::viridis();
    std::string x_title{kXAxisTitle};
    std::string y_title;
    AxisRange x_range;
    AxisRange y_range;
    std::vector<SeriesEntry> entries;  // in series order
    bool by_name = false;              // the patterns stand at their places in name order, not at their labels' values
    AxisRange levels;                  // the map's values (percent, or its root) at the colour map's ends
    IntensityScale scale;              // how a waterfall's curves stand: linear, square root or log
    std::vector<std::string> notes;    // what the user should know, such as a waterfall too crowded to read

    // The map's colour-scale position of a value of an entry's curve: 0 to 1 within the levels,
    // beyond them outside; NaN for a gap.
    double level(const SeriesEntry& entry, double value) const;
    // The height a waterfall draws a value of an entry's curve at: its percent on the scale,
    // shifted up by the entry's offset; NaN for a gap, and for a value at or below 0 on a log scale.
    double height(const SeriesEntry& entry, double value) const;
};

// The map's colour bar title: what the colours show and of what highest value their percent is:
// "Intensity / % of each pattern's highest", "Difference / % of the series' highest".
std::string colorBarTitle(const SeriesSettings& series);

// Ticks at round numbers (1, 2, 2.5 or 5 times a power of ten apart) from `low` to `high`, at
// most `most` of them; one at `low` where the range is empty or not finite.
std::vector<double> roundTicks(double low, double high, int most);

// The series' own axes rectangle (kSeriesAxes) for each side of it still at the single pattern's
// default: a series needs room on the right for its colour bar or labels.
void useSeriesAxes(GraphSettings& settings);

// The figure of ordered members (at least one), with the angle range from the range fields or
// the members' angles. The label axis runs over the bands of the members (map) or the stacked
// curves (waterfall).
Result<SeriesFigureModel> buildSeriesFigure(std::vector<SeriesMember> members, const FigureSettings& settings,
                                            const SeriesSettings& series, const PlotRanges& ranges);

}  // namespace velquin
