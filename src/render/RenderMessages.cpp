// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/RenderMessages.h"

#include "cli/CommandLine.h"

namespace velquin {

void printError(const QString& message)
{
    printProgramLine(QLatin1String(kRenderProgram), message);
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
    ++g_warnings;
    printProgramLine(QLatin1String(kRenderProgram), QLatin1String("warning: ") + message);
}

}  // namespace velquin
