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
#include <system_error>
#include <thread>

namespace velquin {

namespace {

// What came of looking at one file of the series.
struct Reading {
    enum class Kind { Read, Refused, BeingWritten } kind = Kind::Refused;
    FileStamp stamp;
    bool endsWithLineEnd = true;
    std::shared_ptr<const SeriesProfile> profile;
    Error refusal;
};

// What a single pattern's figure checks of its data, so that one member cannot leave the
// series' figure empty: angles within a range the axes can show, and a highest observed
// intensity the scaling to percent can divide by.
Result<void> checkMemberRanges(FiniteExtent angles, double highestObserved, const std::string& fileName)
{
    const double highest = std::max(0.0, highestObserved);
    if (angles.low <= angles.high)
        if (auto checked = checkDataRange(fileName, DataAxis::Angle, widenIfEmpty({angles.low, angles.high})); !checked)
            return checked.error();
    if (!std::isfinite(100.0 / highest))
        return Error::plain(Error::Kind::Input, fileName + ": cannot be drawn: its highest observed intensity is too "
                                                           "small to scale to");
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
    if (auto drawable = checkMemberRanges(cutter.angles(), cutter.highestObserved(), shownFileName(path)); !drawable)
        return drawable.error();
    return cutter.finish();
}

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

std::size_t seriesProfilePoints(std::size_t patterns)
{
    const std::size_t share = kSeriesPointBudget / std::max<std::size_t>(patterns, 1);
    return std::clamp(share, kFewestSeriesProfilePoints, kSeriesProfilePoints);
}

SeriesRead readSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads)
{
    return SeriesProfileStore(false).read(order, value, withCalculated, threads);
}

SeriesRead SeriesProfileStore::read(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads)
{
    const std::size_t n = order.patterns.size();
    const Cut cut{value, withCalculated, seriesProfilePoints(n)};
    if (cut != cut_) {
        kept_.clear();
        cut_ = cut;
    }

    // The files share the threads, each file read on one.
    std::vector<Reading> readings(n);
    onThreads(n, threads, [&](std::size_t i) {
        const std::string& path = order.patterns[i].path;
        Reading& r = readings[i];
        r.stamp = fileStampOf(path);
        const auto kept = kept_.find(path);  // only looked up here: the map changes after the threads end
        if (kept != kept_.end() && r.stamp.size >= 0 && kept->second.stamp == r.stamp) {
            r = {Reading::Kind::Read, r.stamp, kept->second.endsWithLineEnd, kept->second.profile, {}};
            return;
        }
        try {
            auto bytes = readFileBytes(path);
            if (!bytes) {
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
                r.refusal = profile.error();
                return;
            }
            r.kind = Reading::Kind::Read;
            r.profile = std::make_shared<const SeriesProfile>(std::move(profile).value());
        } catch (const std::bad_alloc&) {
            r.refusal = Error::plain(Error::Kind::System, shownFileName(path) + ": not enough memory to read it");
        }
    });

    SeriesRead read;
    std::unordered_map<std::string, Kept> kept;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& path = order.patterns[i].path;
        Reading& r = readings[i];
        switch (r.kind) {
        case Reading::Kind::Read:
            kept[path] = {r.stamp, r.endsWithLineEnd, r.profile};
            read.members.push_back({order.patterns[i], std::move(r.profile)});
            break;
        case Reading::Kind::Refused: read.skipped.push_back(r.refusal.message()); break;
        case Reading::Kind::BeingWritten:
            read.waiting.push_back(shownFileName(path));
            // The profile drawn before stays until the file is complete; its stamp is the old one,
            // so the file is read again next time.
            if (const auto earlier = kept_.find(path); earlier != kept_.end()) {
                kept[path] = earlier->second;
                read.members.push_back({order.patterns[i], earlier->second.profile});
            }
            break;
        }
    }
    kept_ = std::move(kept);
    return read;
}

}  // namespace velquin
