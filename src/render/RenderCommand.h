// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

namespace velquin {

class ReadAhead;
struct ReadingPlan;

// The command-line renderer: writes the figure Save Plot would write, without a window, for one
// pattern file or a batch of them. Returns the exit status: 0 all written; 1 a bad pattern, value
// or output (message on stderr; nothing written for it, the other figures of a batch are); 2 a
// usage error, two inputs writing one file among them (nothing written).
int runRenderCommand(const QStringList& arguments, ReadAhead* ahead = nullptr);

// What the command line names to read, found before the application exists, so that a worker
// reads it while the application starts (ReadAhead) and runRenderCommand takes what was read.
// Nothing, and nothing said, when the command line is not a figure to draw.
ReadingPlan readingOfRun(const QStringList& arguments);

}  // namespace velquin
