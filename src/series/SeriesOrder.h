// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "series/LabelsFile.h"
#include "series/SeriesLabel.h"

#include <string>
#include <vector>

namespace velquin {

// One pattern of a series, in its place.
struct SeriesPattern {
    std::string path;     // as given
    SeriesLabel label;    // as shown beside it
    double position = 0;  // where it sits along the series axis (see SeriesOrder)

    bool operator==(const SeriesPattern&) const = default;
};

enum class SeriesSorting {
    ByValue,  // every pattern's label is a number
    ByName,   // some label is not: the file names' natural order
};

// The patterns of a series (a temperature or in-situ run drawn as one figure) in the order they
// are drawn, each with its label.
//
// A pattern's label is the line of the labels file that names its path as given, else the line
// that names its file name, else the last number of its file name (labelFromFileName). When
// every label is a number the patterns go by value, equal values by the natural order of their
// file names and then of their paths, and each sits at its value. Otherwise they go by the
// natural order of their file names and paths, each sits at its place counted from 1, and a
// pattern without any label shows that place; a text label stays as it is. Patterns given twice
// keep the order they were given in.
struct SeriesOrder {
    std::vector<SeriesPattern> patterns;
    SeriesSorting sorting = SeriesSorting::ByValue;
    // Lines of the labels file that name none of the patterns: a file kept for a whole run still
    // serves a part of it. "labels.txt, line 7: 'run_0099.xye' names none of the patterns".
    std::vector<std::string> unusedLabels;
};

// Orders the patterns at `paths`. A labels-file line naming a file name that several patterns
// share (from different folders) is refused, since it cannot say which is meant.
Result<SeriesOrder> orderSeries(const std::vector<std::string>& paths, const LabelsFile& labels = {});

}  // namespace velquin
