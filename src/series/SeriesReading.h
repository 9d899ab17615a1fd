// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "pattern/FileStamp.h"
#include "series/SeriesFigure.h"
#include "series/SeriesOrder.h"

#include <atomic>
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
    bool stopped = false;  // asked to stop before every file was looked at: nothing above is complete
};

// How far the reading of a series has come, and whether it is to stop. Shared between the thread
// that reads and one that shows the progress or asks it to stop, hence atomic; either may let it
// go last.
struct SeriesProgress {
    std::atomic<std::size_t> total{0};  // the series' files, once they are known
    std::atomic<std::size_t> done{0};   // files looked at so far
    std::atomic<bool> stop{false};      // set to stop: no further file is begun
};

// What a series' reading says of its progress: "Reading 12,345 of 20,000 patterns…", before
// that "Listing the series' patterns…" (no total yet), and after it "Drawing the series of
// 20,000 patterns…".
std::string seriesProgressText(std::size_t done, std::size_t total);

// Reads every pattern of the order, `threads` at a time; `progress`, when given, counts the files
// and may stop the reading.
SeriesRead readSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads,
                      SeriesProgress* progress = nullptr);

// The profiles of a series' files as last read, so that drawing the series again reads only the
// files that changed on disk since (the window redraws a followed series whenever one does).
//
// A store that waits for writers takes a file caught while being written (empty, or no longer
// ending its last line where it did before) as not yet there: its earlier profile stays drawn,
// or, for a new file, it is left out, and either way it is named in `waiting`, not `skipped`.
class SeriesProfileStore {
public:
    explicit SeriesProfileStore(bool waitForWriters = true) : waitForWriters_(waitForWriters) {}

    // Reads the order's files, keeping the profiles of those that did not change. Stopped through
    // `progress`, it keeps what it read for the next reading and answers `stopped`.
    SeriesRead read(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads,
                    SeriesProgress* progress = nullptr);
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
