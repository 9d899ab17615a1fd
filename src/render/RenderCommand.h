#pragma once

#include <QStringList>

namespace velquin {

// The command-line renderer: writes the figure Save Plot would write, without a window.
// Returns the exit status: 0 written, 1 a bad pattern or value (message on stderr, nothing
// written), 2 a usage error.
int runRenderCommand(const QStringList& arguments);

}  // namespace velquin
