#include "render/BatchPlan.h"

#include "base/WholeFile.h"
#include "draw/FigureExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

namespace velquin {

namespace {

// The file a name reaches: for an existing file its device and inode, which every name of it
// shares (links, "..", hard links); else its folder resolved when the folder exists, else the
// cleaned absolute name.
QString fileKey(const QString& path)
{
    struct stat identity {};
    if (::stat(QFile::encodeName(path).constData(), &identity) == 0)
        return QStringLiteral("inode %1:%2").arg(quint64(identity.st_dev)).arg(quint64(identity.st_ino));
    const QFileInfo info(path);
    const QString folder = info.dir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
}

// The fields the template lacks that would tell two inputs apart.
QString missingFields(const OutputTemplate& output, const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    QStringList fields;
    if (!output.hasStem() && !output.hasName() && first.completeBaseName() != second.completeBaseName())
        fields << QStringLiteral("{stem}");
    if (!output.hasName() && first.fileName() != second.fileName() &&
        (output.hasStem() || first.completeBaseName() == second.completeBaseName()))
        fields << QStringLiteral("{name}");
    if (!output.hasDir() && first.path() != second.path())
        fields << QStringLiteral("{dir}");
    if (fields.isEmpty())
        return QStringLiteral("give each pattern a name of its own");
    return QStringLiteral("put %1 into -o").arg(fields.join(QLatin1String(" or ")));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

std::vector<BatchJob> planBatch(const QStringList& inputs, const OutputTemplate& output)
{
    std::vector<BatchJob> jobs;
    jobs.reserve(std::size_t(inputs.size()));
    for (const QString& input : inputs) {
        const QString path = output.pathFor(input);
        jobs.push_back({input, output.givesExtension() ? path : path + QLatin1String(".png")});
    }
    return jobs;
}

Result<void, QString> findClash(const std::vector<BatchJob>& jobs, const OutputTemplate& output)
{
    QHash<QString, QString> inputs;  // file -> the input as given
    for (const BatchJob& job : jobs)
        inputs.insert(fileKey(job.input), job.input);
    QHash<QString, const BatchJob*> writers;  // file -> the first job writing it
    for (const BatchJob& job : jobs) {
        const QString key = fileKey(job.output);
        if (const auto input = inputs.constFind(key); input != inputs.constEnd())
            return QStringLiteral("%1 would be written over the input %2").arg(shown(job.output), shown(*input));
        if (const auto other = writers.constFind(key); other != writers.constEnd()) {
            if (fileKey((*other)->input) == fileKey(job.input))
                return QStringLiteral("%1 is given twice").arg(shown(job.input));
            return QStringLiteral("%1 and %2 would both write %3; %4")
                .arg(shown((*other)->input), shown(job.input), shown(job.output),
                     missingFields(output, (*other)->input, job.input));
        }
        writers.insert(key, &job);
    }
    return {};
}

QStringList unwritableOutputs(const std::vector<BatchJob>& jobs)
{
    QStringList problems;
    QSet<QString> missingFolders;
    for (const BatchJob& job : jobs) {
        // A pattern that is not there fails on its own, as unreadable.
        if (job.input != QLatin1String("-") && !QFileInfo::exists(job.input))
            continue;
        const QString folder = QFileInfo(job.output).path();
        if (const QFileInfo folderInfo(folder); !folderInfo.isDir()) {
            if (!missingFolders.contains(folder)) {
                missingFolders.insert(folder);
                problems
                    << (folderInfo.exists()
                            ? QStringLiteral("%1: %2 is a file, not a folder").arg(shown(job.output), shown(folder))
                            : QStringLiteral("%1: the folder %2 does not exist (velquin-render creates no folders)")
                                  .arg(shown(job.output), shown(folder)));
            }
            continue;
        }
        if (imageFormatForPath(job.output) == ImageFormat::Unknown)
            problems << unknownImageTypeMessage(job.output);
        else if (const std::string reason = unwritableFileReason(QFile::encodeName(job.output).toStdString());
                 !reason.empty())
            problems << shown(job.output) + QLatin1String(": ") + QString::fromStdString(reason);
    }
    return problems;
}

}  // namespace velquin
