// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Error.h"
#include "cli/PathText.h"

#include <QString>

#include <string>

namespace velquin {

// What the presenter's commands share to name files and say why something failed.

// The file dialogs' filter for pattern files.
inline constexpr const char* kPatternFilter = QT_TR_NOOP("Text file (*.txt);;All files (*)");

inline QString messageOf(const Error& error)
{
    return QString::fromStdString(error.message());
}

}  // namespace velquin
