// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/RenderMessages.h"

#include "cli/CommandLine.h"
#include "render/ProgressLine.h"

namespace velquin {

void printError(const QString& message)
{
    // Holds the terminal's lock until the function returns, so the progress line cannot come back
    // before the message is out.
    const ProgressLine::Cleared cleared;
    printProgramLine(QLatin1String(kRenderProgram), message);
}

QString refusalText(const Error& error)
{
    // Works on a copy, so the caller's error keeps its field while the text names the option, when
    // there is one.
    Error named = error;
    if (named.name && named.name->option)
        named.field = named.name->option;
    return QString::fromStdString(named.message());
}

Error said(const Error& error, const QString& after)
{
    // `after` is only printed; the error goes back unchanged, for callers to return.
    printError(refusalText(error) + after);
    return error;
}

namespace {

int g_warnings = 0;

}  // namespace

int warningsSaid()
{
    return g_warnings;
}

void printWarning(const QString& message)
{
    const ProgressLine::Cleared cleared;
    ++g_warnings;
    printProgramLine(QLatin1String(kRenderProgram), QLatin1String("warning: ") + message);
}

void printNote(const QString& message)
{
    printProgramLine(QLatin1String(kRenderProgram), QLatin1String("note: ") + message);
}

}  // namespace velquin
