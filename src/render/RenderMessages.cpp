#include "render/RenderMessages.h"

#include "base/ShownText.h"

#include <cstdio>

namespace velquin {

namespace {

// Long enough for any message of this program; what a file or an option brings into it is cut
// shorter where it is quoted.
constexpr std::size_t kMaxLineChars = 2000;

void printLine(const QString& line)
{
    // Names and values from the command line may hold anything: no control character reaches
    // the terminal.
    const QByteArray bytes =
        QByteArray::fromStdString(shownText(line.toStdString(), kMaxLineChars) + '\n');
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
