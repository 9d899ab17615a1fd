#include "render/BatchPlan.h"

#include "plot/FigureExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace velquin {

namespace {

// The file a name reaches: its folder resolved when the folder exists, else the cleaned absolute name.
QString fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.dir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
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
    for (const QString& input : inputs)
        jobs.push_back({input, imagePathWithExtension(output.pathFor(input))});
    return jobs;
}

QString findClash(const std::vector<BatchJob>& jobs)
{
    QHash<QString, QString> inputs;  // file -> the input as given
    for (const BatchJob& job : jobs)
        inputs.insert(fileKey(job.input), job.input);
    QHash<QString, const BatchJob*> writers;  // file -> the first job writing it
    for (const BatchJob& job : jobs) {
        const QString key = fileKey(job.output);
        if (const auto input = inputs.constFind(key); input != inputs.constEnd())
            return QStringLiteral("%1 would be written over the input %2").arg(shown(job.output), shown(*input));
        if (const auto other = writers.constFind(key); other != writers.constEnd())
            return QStringLiteral("%1 and %2 would both write %3; put {stem}, {name} or {dir} into -o")
                .arg(shown((*other)->input), shown(job.input), shown(job.output));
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
        if (!QFileInfo::exists(job.input))
            continue;
        const QString folder = QFileInfo(job.output).path();
        if (!QFileInfo(folder).isDir()) {
            if (!missingFolders.contains(folder)) {
                missingFolders.insert(folder);
                problems << QStringLiteral("%1: the folder %2 does not exist (velquin-render creates no folders)")
                                .arg(shown(job.output), shown(folder));
            }
            continue;
        }
        if (imageFormatForPath(job.output) == ImageFormat::Unknown)
            problems << unknownImageTypeMessage(job.output);
    }
    return problems;
}

}  // namespace velquin
