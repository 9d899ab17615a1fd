#include "app/PatternFile.h"

#include "pattern/FileBytes.h"
#include "pattern/PatternReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace velquin {

std::variant<PatternData, QString> readPatternFile(const QString& path)
{
    const QString shown = QFileInfo(path).fileName();
    FileBytes file;
    std::string reason;
    if (!file.load(QFile::encodeName(path).toStdString(), &reason))
        return QCoreApplication::translate("PatternFile", "%1: cannot be read: %2")
            .arg(shown, QString::fromLocal8Bit(reason.c_str()));

    PatternReadResult result = readPattern(file.bytes());
    if (!result.ok())
        return QStringLiteral("%1, %2").arg(shown, QString::fromStdString(result.error.message()));
    return std::move(*result.pattern);
}

}  // namespace velquin
