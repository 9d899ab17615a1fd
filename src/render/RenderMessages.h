// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Error.h"

#include <QString>

namespace velquin {

// The command's name, as its messages and --version give it.
inline constexpr const char* kRenderProgram = "velquin-render";

// One line on stderr, "velquin-render: MESSAGE", written whole so that the lines of the
// processes sharing a batch do not mix.
void printError(const QString& message);

// One line on stderr, "velquin-render: warning: MESSAGE".
void printWarning(const QString& message);

// One line on stderr, "velquin-render: note: MESSAGE": something worth knowing that is no fault
// of the figure (a font drawn in its metric twin).
void printNote(const QString& message);

// The message of a refusal: a value is named by its option, not by the window's caption.
QString refusalText(const Error& error);

// Says a failure on stderr as it is found (`after` its message), among the warnings and the lines
// of the other processes of a batch; returns it, whose kind gives the exit status.
Error said(const Error& error, const QString& after = {});

// How many warnings this process said: with --strict, any makes the run fail once it is done.
int warningsSaid();

}  // namespace velquin
