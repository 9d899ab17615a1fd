// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "series/SeriesOrder.h"
#include "series/SeriesSettings.h"

#include <QString>

namespace velquin {

class ReadAhead;
class Session;

// The threads that read a series' patterns.
unsigned seriesReaderThreads();

// Reads the series, draws its figure with the session's settings and range fields through the
// series' one drawing path, and writes it at `dpi`. A pattern that cannot be read or drawn is
// named on stderr and the figure is drawn from the rest. Every failure is said on stderr as it is
// found; the run succeeds when every pattern was drawn and the figure written. The series read
// ahead, when it is this one, is taken instead of reading again.
Result<void> renderSeries(const Session& session, const SeriesSettings& series, const SeriesOrder& order,
                          const QString& output, int dpi, ReadAhead* ahead = nullptr);

}  // namespace velquin
