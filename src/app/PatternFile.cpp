#include "app/PatternFile.h"

#include "pattern/PatternReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace velquin {

std::variant<PatternData, QString> readPatternFile(const QString& path)
{
    const QString shown = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("PatternFile", "%1: cannot be read: %2").arg(shown, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QCoreApplication::translate("PatternFile", "%1: cannot be read: %2").arg(shown, file.errorString());
    file.close();

    PatternReadResult result = readPattern(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!result.ok())
        return QStringLiteral("%1, %2").arg(shown, QString::fromStdString(result.error.message()));
    return std::move(*result.pattern);
}

}  // namespace velquin
