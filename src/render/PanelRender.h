// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <QString>

namespace velquin {

class ReadAhead;
class Session;
struct RunPlan;

// Draws the plan's figure of panels, each panel through the one drawing path with its own values
// over the session's, and writes it at the plan's resolution; with `data`, each panel's plotted
// data beside it (FILE-a.csv and FILE-a-reflections.csv, …), written with the figure all together
// or none. A panel that cannot be read or drawn is said on stderr with its file and why and
// leaves its cell white: the figure is written with the other panels, no data is, and the run
// fails.
Result<void> renderPanels(const Session& session, const RunPlan& plan, const QString& output, const QString& data,
                          ReadAhead* ahead = nullptr);

}  // namespace velquin
