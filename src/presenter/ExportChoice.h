// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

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

// Looks at a choice before the dialog closes with it: whether it can be used, and if not, why.
using ExportCheck = std::function<Result<void>(const ExportChoice&)>;

}  // namespace velquin
