#pragma once

#include <QStringList>

#include <optional>

namespace velquin {

// What `velquin [options] [PATTERN...]` asks for.
struct WindowStart {
    // Set when the run ends here, answered already: --help and --version (0), or a command line
    // it cannot take (2, one line on stderr).
    std::optional<int> exitStatus;
    // The pattern files given, as absolute paths, in order.
    QStringList patterns;
    // The toolkit's own options (-platform, -style, ...), as QApplication takes them after the
    // program's name; nothing else, so that a file named like one of them stays a file.
    QStringList qtArguments;
};

// Reads the command line (the program's name first). Runs before the application object is made
// and touches no display, so that --help and --version answer anywhere.
WindowStart readWindowCommand(const QStringList& arguments);

}  // namespace velquin
