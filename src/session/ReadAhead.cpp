#include "session/ReadAhead.h"

#include "pattern/PatternFile.h"

#include <new>
#include <system_error>
#include <utility>

namespace velquin {

ReadAhead::~ReadAhead()
{
    finish();
}

void ReadAhead::finish()
{
    if (worker_.joinable())
        worker_.join();
}

void ReadAhead::startPattern(std::string path)
{
    if (worker_.joinable() || path == kStandardInputName)
        return;  // standard input is read by the command alone
    patternPath_ = std::move(path);
    try {
        worker_ = std::thread([this] {
            try {
                auto bytes = readFileBytes(patternPath_);
                if (!bytes)
                    return;
                auto data = parsePatternBytes(patternPath_, bytes->bytes());
                if (data)
                    pattern_ = PatternRead{patternPath_, std::move(data).value(), endsWithLineEnd(bytes->bytes())};
            } catch (const std::bad_alloc&) {
                pattern_.reset();  // the command reads it again and says so
            }
        });
    } catch (const std::system_error&) {
        patternPath_.clear();  // no worker: the command reads the file
    }
}

void ReadAhead::startSeries(SeriesOrder order, SeriesValue value, bool withCalculated, unsigned threads)
{
    if (worker_.joinable())
        return;
    seriesPatterns_ = order.patterns;
    seriesValue_ = value;
    seriesCalculated_ = withCalculated;
    try {
        worker_ = std::thread([this, order = std::move(order), threads] {
            try {
                series_ = readSeries(order, seriesValue_, seriesCalculated_, threads);
            } catch (const std::bad_alloc&) {
                series_.reset();
            }
        });
    } catch (const std::system_error&) {
        seriesPatterns_.clear();
    }
}

void ReadAhead::start(ReadingPlan plan, unsigned threads)
{
    if (plan.series)
        startSeries(std::move(*plan.series), plan.value, plan.withCalculated, threads);
    else if (!plan.pattern.empty())
        startPattern(std::move(plan.pattern));
}

std::optional<PatternRead> ReadAhead::takePattern(const std::string& path)
{
    if (patternPath_.empty() || path != patternPath_)
        return std::nullopt;
    finish();
    patternPath_.clear();
    return std::exchange(pattern_, std::nullopt);
}

std::optional<SeriesRead> ReadAhead::takeSeries(const SeriesOrder& order, SeriesValue value, bool withCalculated)
{
    if (seriesPatterns_.empty() || value != seriesValue_ || withCalculated != seriesCalculated_ ||
        order.patterns != seriesPatterns_)
        return std::nullopt;
    finish();
    seriesPatterns_.clear();
    return std::exchange(series_, std::nullopt);
}

}  // namespace velquin
