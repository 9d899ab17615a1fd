#include "series/SeriesReading.h"

#include "pattern/PatternFile.h"
#include "session/InputChecks.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <thread>

namespace velquin {

Result<SeriesProfile> readSeriesProfile(const std::string& path, SeriesValue value, bool withCalculated)
{
    auto bytes = readFileBytes(path);
    if (!bytes)
        return bytes.error();
    auto data = parsePatternBytes(path, bytes->bytes());
    if (!data)
        return data.error();
    if (auto drawable = checkDrawable(*data); !drawable)
        return InputError{"", "", shownFileName(path) + ": cannot be drawn: " + drawable.error().message()};
    return profileOf(*data, value, withCalculated);
}

SeriesRead readSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated, unsigned threads)
{
    const std::size_t n = order.patterns.size();
    std::vector<std::optional<SeriesProfile>> profiles(n);
    std::vector<std::string> refusals(n);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < n;) {
            try {
                auto profile = readSeriesProfile(order.patterns[i].path, value, withCalculated);
                if (profile)
                    profiles[i] = std::move(profile).value();
                else
                    refusals[i] = profile.error().message();
            } catch (const std::bad_alloc&) {
                refusals[i] = shownFileName(order.patterns[i].path) + ": not enough memory to read it";
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < std::max(1u, threads); ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads read the same series
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();

    SeriesRead read;
    for (std::size_t i = 0; i < n; ++i) {
        if (profiles[i])
            read.members.push_back({order.patterns[i], std::move(*profiles[i])});
        else
            read.skipped.push_back(refusals[i]);
    }
    return read;
}

}  // namespace velquin
