// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/PatternFile.h"
#include "series/SeriesOrder.h"
#include "series/SeriesProfile.h"
#include "series/SeriesReading.h"

#include <optional>
#include <string>
#include <thread>

namespace velquin {

// What a command names to read: one pattern file, or the files of a series read for one value.
struct ReadingPlan {
    std::string pattern;
    std::optional<SeriesOrder> series;
    SeriesValue value = SeriesValue::Observed;
    bool withCalculated = false;
};

// Reading begun before a command can draw: a worker reads the files the command names while the
// program starts its drawing machinery, and the command takes what it read instead of reading
// again. What the worker could not read is simply not there: the command reads it itself and
// says why it fails, as it would have without reading ahead.
class ReadAhead {
public:
    ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead();  // waits for the worker

    // Starts reading what the plan names, a series as readSeries does on `threads` threads.
    // At most one reading is started; standard input is left to the command.
    void start(ReadingPlan plan, unsigned threads);

    // The pattern read ahead, once it is read, when it is the file at `path`; taken once.
    std::optional<PatternRead> takePattern(const std::string& path);
    // The series read ahead, once it is read, when it is these files read for this value.
    std::optional<SeriesRead> takeSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated);

private:
    void finish();

    ReadingPlan plan_;  // what the worker reads; emptied once taken
    std::thread worker_;
    std::optional<PatternRead> pattern_;
    std::optional<SeriesRead> series_;
};

}  // namespace velquin
