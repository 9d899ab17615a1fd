// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "pattern/FileStamp.h"
#include "series/SeriesFigure.h"
#include "series/SeriesOrder.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velquin {

// The points all profiles of a series may keep together: a long series keeps fewer of each, so
// that its memory does not grow with the points of each pattern (10,000 patterns keep about
// 1,200 points each, the lowest and highest of each stretch, in some 200 MB).
inline constexpr std::size_t kSeriesPointBudget = std::size_t(12) << 20;
// Fewer than this, and a profile no longer shows a pattern's peaks apart.
inline constexpr std::size_t kFewestSeriesProfilePoints = 512;

// The points kept of each pattern of a series of `patterns`.
std::size_t seriesProfilePoints(std::size_t patterns);

// The patterns of a series as read, in its order; a file that could not be read or drawn is left
// out and named in `skipped` ("run_7.txt, line 3: field 2 'x' is not a number"). `waiting` names
// the files caught while being written (SeriesProfileStore).
struct SeriesRead {
    std::vector<SeriesMember> members;
    std::vector<std::string> skipped;
    std::vector<std::string> waiting;
};

// Reads every pattern of the order, `threads` at a time.
SeriesRead readSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads);

// The profiles of a series' files as last read, so that drawing the series again reads only the
// files that changed on disk since (the window redraws a followed series whenever one does).
//
// A store that waits for writers takes a file caught while being written (empty, or no longer
// ending its last line where it did before) as not yet there: its earlier profile stays drawn,
// or, for a new file, it is left out, and either way it is named in `waiting`, not `skipped`.
class SeriesProfileStore {
public:
    explicit SeriesProfileStore(bool waitForWriters = true) : waitForWriters_(waitForWriters) {}

    SeriesRead read(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads);
    void clear() { kept_.clear(); }

private:
    struct Kept {
        FileStamp stamp;
        bool endsWithLineEnd = true;
        std::shared_ptr<const SeriesProfile> profile;
    };
    // What the profiles kept were cut for; other settings read every file again.
    struct Cut {
        SeriesValue value = SeriesValue::Observed;
        bool withCalculated = false;
        std::size_t maxPoints = 0;
        bool operator==(const Cut&) const = default;
    };

    bool waitForWriters_;
    Cut cut_;
    std::unordered_map<std::string, Kept> kept_;
};

}  // namespace velquin
