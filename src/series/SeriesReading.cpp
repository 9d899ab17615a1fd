// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesReading.h"

#include "base/FiniteExtent.h"
#include "figure/DrawableRange.h"
#include "pattern/DrawableCheck.h"
#include "pattern/FileBytes.h"
#include "pattern/PatternFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace velquin {

namespace {

// What came of looking at one file of the series.
struct Reading {
    enum class Kind { NotLooked, Read, Refused, BeingWritten } kind = Kind::NotLooked;
    FileStamp stamp;
    bool endsWithLineEnd = true;
    std::shared_ptr<const SeriesProfile> profile;
    Error refusal;
    bool unchanged = false;  // read before, as the store keeps it
};

// What a single pattern's figure checks of its data, so that one member cannot leave the
// series' figure empty: angles within a range the axes can show, and a highest observed
// intensity the scaling to percent can divide by. The file is named only when it is refused: a
// series may pass twenty thousand.
Result<void> checkMemberRanges(FiniteExtent angles, double highestObserved, const std::string& path)
{
    const double highest = std::max(0.0, highestObserved);
    if (angles.low <= angles.high) {
        const AxisRange range = widenIfEmpty({angles.low, angles.high});
        if (rangeFault(range) != RangeFault::None)
            return checkDataRange(shownFileName(path), DataAxis::Angle, range).error();
    }
    if (!std::isfinite(100.0 / highest))
        return Error::plain(Error::Kind::Input, shownFileName(path) + ": cannot be drawn: its highest observed "
                                                                      "intensity is too small to scale to");
    return {};
}

// The member's profile, cut as its lines are read.
Result<SeriesProfile> profileOfBytes(const std::string& path, std::string_view bytes, SeriesValue value,
                                     bool withCalculated, std::size_t maxPoints)
{
    ProfileCutter cutter(value, withCalculated, maxPoints);
    if (auto read = parsePatternPoints(path, bytes, cutter); !read)
        return read.error();
    if (auto drawable = checkDrawable(cutter.points(), cutter.highestObserved()); !drawable)
        return Error::plain(Error::Kind::Input,
                            shownFileName(path) + ": cannot be drawn: " + drawable.error().message());
    if (auto drawable = checkMemberRanges(cutter.angles(), cutter.highestObserved(), path); !drawable)
        return drawable.error();
    return cutter.finish();
}

// A folder open for looking up its files' stamps; none (-1) for an empty path or where it
// cannot be opened, and then each file is stamped by its path.
struct FolderHandle {
    explicit FolderHandle(const std::string& path)
        : fd(path.empty() ? -1 : ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

// Runs work(i) for i below n on `threads` threads, this one among them.
template <typename Work>
void onThreads(std::size_t n, unsigned threads, const Work& work)
{
    std::atomic<std::size_t> next{0};
    const auto loop = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < n;)
            work(i);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < std::min<std::size_t>(std::max(1u, threads), n); ++t) {
        try {
            helpers.emplace_back(loop);
        } catch (const std::system_error&) {
            break;  // fewer threads read the same series
        }
    }
    loop();
    for (std::thread& helper : helpers)
        helper.join();
}

}  // namespace

std::string seriesProgressText(std::size_t done, std::size_t total)
{
    // Digits in groups of three, as the counts run to the hundred thousands.
    const auto grouped = [](std::size_t n) {
        std::string digits = std::to_string(n);
        for (std::size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, ",");
        return digits;
    };
    if (total == 0)
        return "Listing the series' patterns…";
    if (done < total)
        return "Reading " + grouped(done) + " of " + grouped(total) + " patterns…";
    return "Drawing the series of " + grouped(total) + " patterns…";
}

std::size_t seriesProfilePoints(std::size_t patterns)
{
    const std::size_t share = kSeriesPointBudget / std::max<std::size_t>(patterns, 1);
    return std::clamp(share, kFewestSeriesProfilePoints, kSeriesProfilePoints);
}

SeriesRead readSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads,
                      SeriesProgress* progress)
{
    return SeriesProfileStore(false).read(order, value, withCalculated, threads, progress);
}

SeriesRead SeriesProfileStore::read(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads,
                                    SeriesProgress* progress)
{
    const std::size_t n = order.patterns.size();
    if (progress)
        progress->total.store(n, std::memory_order_relaxed);
    const Cut cut{value, withCalculated, seriesProfilePoints(n)};
    if (cut != cut_) {
        kept_.clear();
        cut_ = cut;
    }

    // The files of one folder (the usual series) are stamped from the folder, opened once.
    const std::size_t folderEnd = n == 0 ? 0 : order.patterns.front().path.rfind('/') + 1;
    const std::string_view folder = n == 0 ? std::string_view()
                                           : std::string_view(order.patterns.front().path).substr(0, folderEnd);
    const bool oneFolder = folderEnd > 0 &&
                           std::all_of(order.patterns.begin(), order.patterns.end(), [&](const SeriesPattern& p) {
                               return p.path.size() > folderEnd && p.path.compare(0, folderEnd, folder) == 0 &&
                                      p.path.find('/', folderEnd) == std::string::npos;
                           });
    const FolderHandle stampedFrom(oneFolder ? std::string(folder) : std::string());

    // The files share the threads, each file read on one.
    std::vector<Reading> readings(n);
    std::atomic<bool> stopped{false};
    onThreads(n, threads, [&](std::size_t i) {
        if (progress && progress->stop.load(std::memory_order_relaxed)) {
            stopped.store(true, std::memory_order_relaxed);
            return;
        }
        const std::string& path = order.patterns[i].path;
        Reading& r = readings[i];
        r.stamp = stampedFrom.fd >= 0 ? fileStampAt(stampedFrom.fd, path.c_str() + folderEnd) : fileStampOf(path);
        // Counted however the file's look ends.
        struct Counted {
            SeriesProgress* progress;
            ~Counted()
            {
                if (progress)
                    progress->done.fetch_add(1, std::memory_order_relaxed);
            }
        } counted{progress};
        const auto kept = kept_.find(path);  // only looked up here: the map changes after the threads end
        if (kept != kept_.end() && r.stamp.size >= 0 && kept->second.stamp == r.stamp) {
            r = {Reading::Kind::Read, r.stamp, kept->second.endsWithLineEnd, kept->second.profile, {}, true};
            return;
        }
        try {
            auto bytes = readFileBytes(path);
            if (!bytes) {
                r.kind = Reading::Kind::Refused;
                r.refusal = bytes.error();
                return;
            }
            r.endsWithLineEnd = endsWithLineEnd(bytes->bytes());
            const bool wasEnded = kept != kept_.end() && kept->second.endsWithLineEnd;
            if (waitForWriters_ && (bytes->bytes().empty() || (wasEnded && !r.endsWithLineEnd))) {
                r.kind = Reading::Kind::BeingWritten;
                return;
            }
            auto profile = profileOfBytes(path, bytes->bytes(), cut.value, cut.withCalculated, cut.maxPoints);
            if (!profile) {
                r.kind = Reading::Kind::Refused;
                r.refusal = profile.error();
                return;
            }
            r.kind = Reading::Kind::Read;
            r.profile = std::make_shared<const SeriesProfile>(std::move(profile).value());
        } catch (const std::bad_alloc&) {
            r.kind = Reading::Kind::Refused;
            r.refusal = Error::plain(Error::Kind::System, shownFileName(path) + ": not enough memory to read it");
        }
    });

    SeriesRead read;
    if (stopped) {
        // What was read is kept for the reading that takes this one's place; it is read whole.
        for (std::size_t i = 0; i < n; ++i)
            if (Reading& r = readings[i]; r.kind == Reading::Kind::Read && !r.unchanged)
                kept_[order.patterns[i].path] = {r.stamp, r.endsWithLineEnd, std::move(r.profile)};
        read.stopped = true;
        return read;
    }
    // The store keeps the files read and those waiting with an earlier curve, and no others. It is
    // brought up to date where it stands: a followed folder of twenty thousand files, one of which
    // changed, need not be keyed anew.
    std::size_t keptFiles = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& path = order.patterns[i].path;
        Reading& r = readings[i];
        switch (r.kind) {
        case Reading::Kind::Read:
            if (!r.unchanged)
                kept_[path] = {r.stamp, r.endsWithLineEnd, r.profile};
            ++keptFiles;
            read.members.push_back({order.patterns[i], std::move(r.profile)});
            break;
        case Reading::Kind::NotLooked: break;  // only where the reading stopped, answered above
        case Reading::Kind::Refused:
            kept_.erase(path);
            read.skipped.push_back(r.refusal.message());
            break;
        case Reading::Kind::BeingWritten:
            read.waiting.push_back(shownFileName(path));
            // The profile drawn before stays until the file is complete; its stamp is the old one,
            // so the file is read again next time.
            if (const auto earlier = kept_.find(path); earlier != kept_.end()) {
                ++keptFiles;
                read.members.push_back({order.patterns[i], earlier->second.profile});
            }
            break;
        }
    }
    // Files no longer in the series (or named twice in it) leave a store larger than its files.
    if (kept_.size() != keptFiles) {
        std::unordered_map<std::string, Kept> kept;
        for (const SeriesPattern& pattern : order.patterns)
            if (const auto found = kept_.find(pattern.path); found != kept_.end())
                kept.emplace(pattern.path, found->second);
        kept_ = std::move(kept);
    }
    return read;
}

}  // namespace velquin
