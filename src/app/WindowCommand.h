// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "series/SeriesSettings.h"

#include <QStringList>

#include <optional>

namespace velquin {

// What `velquin [options] [PATTERN...]` asks for.
struct WindowStart {
    // --help or --version was answered: the run ends here.
    bool answered = false;
    // The pattern files given, as absolute paths, in order.
    QStringList patterns;
    // --series: the files given open as a series of this kind.
    std::optional<SeriesKind> seriesKind;
    // The toolkit's own options (-platform, -style, ...), as QApplication takes them after the
    // program's name; nothing else, so that a file named like one of them stays a file.
    QStringList qtArguments;
};

// Reads the command line (the program's name first), or refuses it (kind Usage, said on stderr in
// one line). Runs before the application object is made and touches no display, so that --help
// and --version answer anywhere.
Result<WindowStart> readWindowCommand(const QStringList& arguments);

}  // namespace velquin
