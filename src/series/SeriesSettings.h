// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/GraphSettings.h"
#include "series/SeriesProfile.h"

#include <string>
#include <utility>

namespace velquin {

// The two figures of a series: stacked curves, or a map with the angle across, the label up and
// the intensity as colour.
enum class SeriesKind { Waterfall, Map };

// The words that name them on a command line: --series map, --series waterfall.
inline constexpr std::pair<const char*, SeriesKind> kSeriesKindWords[] = {{"map", SeriesKind::Map},
                                                                          {"waterfall", SeriesKind::Waterfall}};
// The kind a word names, or why it names none ("is not one of map, waterfall"), for `field`.
Result<SeriesKind> seriesKindNamed(const std::string& word, const std::string& field);

// What 100 % of the colour scale is: each pattern's own highest observed point, or the highest
// of the whole series.
enum class SeriesScale { EachPattern, Global };

// How intensity becomes colour: in proportion, or by its square root, which shows weak peaks
// beside strong ones.
enum class SeriesIntensity { Linear, SquareRoot };

// The waterfall's step between neighbouring curves, in percent of their scale: apart for the
// usual pattern, whose background lies well below its strongest peak.
inline constexpr double kDefaultWaterfallStep = 30.0;
inline constexpr double kMaxWaterfallStep = 1000.0;
// Beyond this many curves a waterfall cannot be read; the map can.
inline constexpr std::size_t kReadableWaterfallCurves = 300;

// The axes rectangle of a series figure where none is set: a single title on the left, and room
// on the right for the colour bar or the curves' labels.
inline constexpr AxesFraction kSeriesAxes{0.12, 0.15, 0.68, 0.78};

// How a series is drawn, besides the figure's sizes, fonts and ranges.
struct SeriesSettings {
    SeriesKind kind = SeriesKind::Map;
    SeriesValue value = SeriesValue::Observed;
    SeriesScale scale = SeriesScale::EachPattern;
    SeriesIntensity intensity = SeriesIntensity::Linear;
    std::string colorMap = "viridis";
    double step = kDefaultWaterfallStep;
    bool calculated = false;  // the waterfall draws each calculated curve too
    std::string title;        // of the label axis, in the compound name's notation
};

// Whether the patterns are read with their calculated curves: a waterfall that draws them.
inline bool readsCalculated(const SeriesSettings& series)
{
    return series.kind == SeriesKind::Waterfall && series.calculated;
}

// The waterfall's step as typed, in percent from 0 to kMaxWaterfallStep; a refusal names `field`.
Result<double> readWaterfallStep(const std::string& text, const std::string& field);

}  // namespace velquin
