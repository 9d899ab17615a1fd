#pragma once

#include "base/Result.h"
#include "series/SeriesFigure.h"
#include "series/SeriesOrder.h"

#include <string>
#include <vector>

namespace velquin {

// One pattern of a series read: the file parsed and found drawable, cut down to its profile as
// soon as it is read, so that only the profiles of a long series stay in memory.
Result<SeriesProfile> readSeriesProfile(const std::string& path, SeriesValue value, bool withCalculated);

// The patterns of a series as read, in its order; a file that could not be read or drawn is left
// out and named in `skipped` ("run_7.txt, line 3: field 2 'x' is not a number").
struct SeriesRead {
    std::vector<SeriesMember> members;
    std::vector<std::string> skipped;
};

// Reads every pattern of the order, `threads` at a time.
SeriesRead readSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads);

}  // namespace velquin
