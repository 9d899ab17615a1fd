// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/ReadAhead.h"

#include "pattern/PatternFile.h"

#include <new>
#include <system_error>
#include <utility>

namespace velquin {

// One worker thread fills pattern_ or series_ from plan_, and the command collects the result
// later. takePattern and takeSeries compare the request with plan_ before they wait, so a request
// that does not match returns at once. A match joins the worker through finish before its result
// is touched.
ReadAhead::~ReadAhead()
{
    finish();
}

void ReadAhead::finish()
{
    if (worker_.joinable())
        worker_.join();
}

void ReadAhead::start(ReadingPlan plan, unsigned threads)
{
    // A worker that has finished but is not joined is still joinable, and assigning a new thread
    // over it would end the program.
    if (worker_.joinable() || plan.pattern == kStandardInputName)
        return;
    plan_ = std::move(plan);
    // What the worker cannot read is not there: the command reads it again and says why.
    const auto work = [this, threads] {
        try {
            if (plan_.series)
                series_ = readSeries(*plan_.series, plan_.value, plan_.withCalculated, threads);
            else if (!plan_.pattern.empty())
                if (auto read = readPatternFile(plan_.pattern))
                    pattern_ = std::move(read).value();
        } catch (const std::bad_alloc&) {
            // A bad_alloc leaving the thread would end the program.
            pattern_.reset();
            series_.reset();
        }
    };
    try {
        worker_ = std::thread(work);
    } catch (const std::system_error&) {
        plan_ = {};  // no worker: the command reads its files
    }
}

std::optional<PatternRead> ReadAhead::takePattern(const std::string& path)
{
    if (plan_.pattern.empty() || path != plan_.pattern)
        return std::nullopt;
    // Joining comes first, as the worker uses plan_ and pattern_ without a lock.
    finish();
    plan_ = {};
    return std::exchange(pattern_, std::nullopt);
}

std::optional<SeriesRead> ReadAhead::takeSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated)
{
    if (!plan_.series || value != plan_.value || withCalculated != plan_.withCalculated ||
        order.patterns != plan_.series->patterns)
        return std::nullopt;
    finish();
    plan_ = {};
    return std::exchange(series_, std::nullopt);
}

}  // namespace velquin
