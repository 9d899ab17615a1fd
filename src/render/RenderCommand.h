#pragma once

#include <QStringList>

namespace velquin {

class ReadAhead;

// The command-line renderer: writes the figure Save Plot would write, without a window, for one
// pattern file or a batch of them. Returns the exit status: 0 all written; 1 a bad pattern, value
// or output (message on stderr; nothing written for it, the other figures of a batch are); 2 a
// usage error, two inputs writing one file among them (nothing written).
int runRenderCommand(const QStringList& arguments, ReadAhead* ahead = nullptr);

// Starts reading what the command line names on a worker, before the application exists, so that
// its start and the reading overlap; runRenderCommand takes what was read. Says nothing and reads
// nothing when the command line is not a figure to draw.
void startReadingAhead(const QStringList& arguments, ReadAhead& ahead);

}  // namespace velquin
