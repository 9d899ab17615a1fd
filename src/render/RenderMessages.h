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

// One line on stderr, "velquin-render: note: MESSAGE": something worth knowing that is no fault
// of the figure (a font drawn in its metric twin).
void printNote(const QString& message);

}  // namespace velquin
