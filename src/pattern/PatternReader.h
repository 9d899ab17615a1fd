// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "pattern/PatternData.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velquin {

// The pattern, or the first error in file order. A fault of a line names it and the field
// (Error::atLine), its text kept as raw bytes (at most the first 256), e.g. "line 12: field 2
// 'abc' is not a number", "line 5: '10⟨U+00A0⟩100 90' has 2 fields, at least 3 are needed"; a
// line with too few fields quotes its fields as read, one blank apart. A fault of the whole file
// ("holds no data lines", UTF-16 text) names no line. The caller prefixes the file name.
using PatternReadResult = Result<PatternData>;

// Parses a whole file's bytes. Never throws: bad input and UTF-16 text are refusals of kind
// Input, a lack of memory one of kind System. Never reads fields after the third on
// non-five-field lines.
PatternReadResult readPattern(std::string_view bytes);
// The same on at most `maxThreads` threads: a caller that reads several files at once already
// keeps the cores busy, and a helper thread for each file would only compete with its own.
PatternReadResult readPattern(std::string_view bytes, unsigned maxThreads);

// A stretch of a pattern's points in file order, the columns of PatternData (residual is
// intensity - intensity_ref, as readPattern computes it).
struct PointBlock {
    std::span<const double> angle;
    std::span<const double> intensity;
    std::span<const double> intensityRef;
    std::span<const double> residual;
};

// What takes a pattern's points as they are read, so that a caller that keeps only some of them
// never holds the whole pattern.
class PointSink {
public:
    virtual ~PointSink() = default;
    // Once, before the first block: the number of points the file holds when it reads without
    // fault (its lines after the header), so that a sink can plan for all of them.
    virtual void begin(std::size_t points) = 0;
    virtual void take(const PointBlock& block) = 0;
};

// The same grammar and refusals as readPattern, read on one thread, the points handed to `sink`
// in blocks of a few hundred instead of kept; the reflections are checked but not kept. A sink
// may throw std::bad_alloc: that is the refusal of kind System. On a refusal the sink has taken
// the points before the faulty line.
Result<void> readPatternPoints(std::string_view bytes, PointSink& sink);

}  // namespace velquin
