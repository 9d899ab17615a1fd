// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/FigureModel.h"
#include "series/LabelsFile.h"
#include "series/SeriesFigure.h"
#include "series/SeriesOrder.h"
#include "series/SeriesReading.h"
#include "series/SeriesSettings.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velquin {

// Where a series' patterns come from: the files chosen, or every pattern file of a folder as it
// holds them at each drawing (a folder an experiment writes into).
struct SeriesSource {
    std::vector<std::string> files;
    std::string folder;  // empty for chosen files
};

// The files a series' drawing left out: those that cannot be read or drawn, with why, and those
// caught while being written, by name, which the next change of theirs brings in.
struct SeriesLeftOut {
    std::vector<std::string> skipped;
    std::vector<std::string> waiting;
};

// What a session keeps of its series between drawings, so that a drawing reads only the files that
// changed since the last. The drawings of one session take turns with it, whatever thread each
// runs on.
struct KeptSeries {
    std::mutex inUse;
    SeriesProfileStore profiles;
    // The files of the last drawing as found, and their order with the labels then: the same
    // files with the same labels are not ordered again (a followed folder of twenty thousand).
    std::vector<std::string> found;
    LabelsFile labels;
    std::shared_ptr<const SeriesOrder> order;
};

// A series' figure and the files it left out, and what it was drawn from, which the session
// takes once the figure is shown.
struct SeriesDrawing {
    SeriesFigureModel figure;
    SeriesLeftOut leftOut;
    SeriesSource source;
    std::shared_ptr<KeptSeries> kept;
};

// Everything a series' drawing needs, checked and copied when it is asked for, so that it can be
// drawn on another thread while the session goes on: a drawing uses nothing but its request.
struct SeriesRequest {
    SeriesSource source;
    LabelsFile labels;
    SeriesSettings series;
    FigureSettings settings;
    PlotRanges ranges;
    // Shared with the session, which lets go of it when it leaves the series (a drawing still
    // under way then keeps it alive until it ends).
    std::shared_ptr<KeptSeries> kept;
};

// Draws a series: lists its folder, orders its files, reads those that changed (on `threads`
// threads) and builds the figure. `progress` counts the files read and can stop the drawing,
// which then answers an error no one is shown.
Result<SeriesDrawing> drawSeries(const SeriesRequest& request, SeriesProgress& progress, unsigned threads);

}  // namespace velquin
