#pragma once

#include <QString>

#include <functional>

namespace velquin {

// What File > Export Figure… asks for: the file (its extension says the format) and the
// resolution as typed, in dots per inch. A relative file name stands for a file in the folder of
// the file the dialog offered.
struct ExportChoice {
    QString path;
    QString resolution;
};

// Looks at a choice before the dialog closes with it: empty when it can be used, else why not.
using ExportCheck = std::function<QString(const ExportChoice&)>;

}  // namespace velquin
