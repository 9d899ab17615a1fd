#include "render/RenderMessages.h"

#include <cstdio>

namespace velquin {

namespace {

void printLine(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

}  // namespace

void printError(const QString& message)
{
    printLine(QLatin1String("velquin-render: ") + message);
}

void printWarning(const QString& message)
{
    printLine(QLatin1String("velquin-render: warning: ") + message);
}

}  // namespace velquin
