// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "render/OutputTemplate.h"
#include "session/RunPlan.h"

#include <QStringList>

#include <optional>

namespace velquin {

class ReadAhead;

// velquin-render's command line, read once, before the application exists: the run it plans and
// how it is carried out.
struct RenderCommandLine {
    RunPlan plan;
    std::optional<OutputTemplate> image;  // -o, or the project's figure beside it
    std::optional<OutputTemplate> data;   // --data
    bool strict = false;                  // --strict: a warning fails the run once it is done
    bool isShare = false;                 // a share of a batch, started by the process that splits it
    bool nameInputs = false;              // messages name the pattern they are about
    int processes = 1;                    // processes drawing a batch
    QStringList shareOptions;             // the options a share process is started with
};

// Reads the command line: the run, or nothing when the command line was answered without one
// (--help, --version, --list-presets, the manual page). What is wrong with it (a usage error, a
// file or value that cannot be used) is said on stderr and returned.
Result<std::optional<RenderCommandLine>> readRenderCommandLine(const QStringList& arguments);

// The command-line renderer: writes the figure Save Plot would write, without a window, for one
// pattern file, a batch of them, a series or a project. Returns the exit status: 0 all written;
// 1 a bad pattern, value or output (message on stderr; nothing written for it, the other figures
// of a batch are), or a warning with --strict; 2 a usage error, two inputs writing one file among
// them (nothing written). The pattern or series read ahead is taken when it is the one drawn.
int runRenderCommand(const RenderCommandLine& line, ReadAhead* ahead = nullptr);

}  // namespace velquin
