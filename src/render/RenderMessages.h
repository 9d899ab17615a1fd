// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace velquin {

// The command's name, as its messages and --version give it.
inline constexpr const char* kRenderProgram = "velquin-render";

// One line on stderr, "velquin-render: MESSAGE", written whole so that the lines of the
// processes sharing a batch do not mix.
void printError(const QString& message);

// One line on stderr, "velquin-render: warning: MESSAGE".
void printWarning(const QString& message);

// How many warnings this process said: with --strict, any makes the run fail once it is done.
int warningsSaid();

}  // namespace velquin
