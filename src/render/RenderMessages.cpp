#include "render/RenderMessages.h"

#include "cli/CommandLine.h"
#include "render/ProgressLine.h"

namespace velquin {

void printError(const QString& message)
{
    const ProgressLine::Cleared cleared;
    printProgramLine(QLatin1String(kRenderProgram), message);
}

void printWarning(const QString& message)
{
    const ProgressLine::Cleared cleared;
    printProgramLine(QLatin1String(kRenderProgram), QLatin1String("warning: ") + message);
}

}  // namespace velquin
