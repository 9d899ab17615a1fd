#include "render/RenderMessages.h"

#include "cli/CommandLine.h"

namespace velquin {

void printError(const QString& message)
{
    printProgramLine(QLatin1String(kRenderProgram), message);
}

void printWarning(const QString& message)
{
    printProgramLine(QLatin1String(kRenderProgram), QLatin1String("warning: ") + message);
}

void printNote(const QString& message)
{
    printProgramLine(QLatin1String(kRenderProgram), QLatin1String("note: ") + message);
}

}  // namespace velquin
