#pragma once

#include "series/SeriesOrder.h"
#include "series/SeriesSettings.h"

#include <QString>

namespace velquin {

class Session;

// Reads the series, draws its figure with the session's settings and range fields through the
// series' one drawing path, and writes it at `dpi`. A pattern that cannot be read or drawn is
// named on stderr and the figure is drawn from the rest. Returns the exit status: 0 when every
// pattern was drawn and the figure written, 1 otherwise.
int renderSeries(const Session& session, const SeriesSettings& series, const SeriesOrder& order, const QString& output,
                 int dpi);

}  // namespace velquin
