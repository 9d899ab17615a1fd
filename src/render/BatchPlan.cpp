// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/BatchPlan.h"

#include "base/PathKind.h"
#include "cli/PathText.h"
#include "session/DataExport.h"
#include "session/ExportPlan.h"
#include "session/ExportTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace velquin {

namespace {

// The file a name reaches: for an existing file its device and inode, which every name of it
// shares (links, "..", hard links); else its folder resolved when the folder exists, else the
// cleaned absolute name.
QString fileKey(const QString& path)
{
    const std::string bytes = localPath(path);
    struct stat identity {};
    if (::stat(bytes.c_str(), &identity) == 0)
        return QStringLiteral("inode %1:%2").arg(quint64(identity.st_dev)).arg(quint64(identity.st_ino));
    char folder[PATH_MAX];
    if (::realpath(folderOfPath(bytes).c_str(), folder))
        return qtPath(std::string(folder) + "/" + fileNameOfPath(bytes));
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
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
    return QStringLiteral("put %1 into %2").arg(fields.join(QLatin1String(" or ")), output.option());
}

// A file a job writes, and the template that named it.
struct Written {
    const BatchJob* job;
    const QString* path;
    const OutputTemplate* namedBy;
};

// Every file of the batch, job by job: the figure, then the data files when there are.
std::vector<Written> writtenFiles(const std::vector<BatchJob>& jobs, const OutputTemplate& output,
                                  const OutputTemplate* data)
{
    std::vector<Written> files;
    for (const BatchJob& job : jobs) {
        files.push_back({&job, &job.output, &output});
        if (data && !job.data.isEmpty()) {
            files.push_back({&job, &job.data, data});
            files.push_back({&job, &job.reflections, data});
        }
    }
    return files;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

Error clash(const QString& message)
{
    return Error::plain(Error::Kind::Usage, message.toStdString());
}

// velquin-render says what stands where a folder should, and that it makes none.
constexpr ExportWording kWording{true, " (velquin-render creates no folders)"};

}  // namespace

std::vector<BatchJob> planBatch(const QStringList& inputs, const OutputTemplate& output, const OutputTemplate* data)
{
    std::vector<BatchJob> jobs;
    jobs.reserve(std::size_t(inputs.size()));
    for (const QString& input : inputs) {
        const QString path = output.pathFor(input);
        const QLatin1String extension(kDefaultImageExtension.data(), qsizetype(kDefaultImageExtension.size()));
        BatchJob& job =
            jobs.emplace_back(BatchJob{input, output.givesExtension() ? path : path + QLatin1Char('.') + extension});
        if (data) {
            const QString named = data->pathFor(input);
            job.data = data->givesExtension()
                           ? named
                           : named + QString::fromLatin1(kDataExtension.data(), qsizetype(kDataExtension.size()));
            job.reflections = qtPath(reflectionsPathFor(localPath(job.data)));
        }
    }
    return jobs;
}

Result<void> findClash(const std::vector<BatchJob>& jobs, const OutputTemplate& output, const OutputTemplate* data,
                       const std::vector<OtherInput>& otherInputs)
{
    QHash<QString, QString> inputs;  // file -> the input as the message names it
    for (const BatchJob& job : jobs)
        inputs.insert(fileKey(job.input), QStringLiteral("the input %1").arg(shown(job.input)));
    for (const OtherInput& other : otherInputs)
        inputs.insert(fileKey(other.path), QStringLiteral("%1 %2").arg(other.role, shown(other.path)));
    QHash<QString, Written> writers;  // file -> the first writing it
    for (const Written& file : writtenFiles(jobs, output, data)) {
        const QString key = fileKey(*file.path);
        if (const auto input = inputs.constFind(key); input != inputs.constEnd())
            return clash(QStringLiteral("%1 would be written over %2").arg(shown(*file.path), *input));
        if (const auto other = writers.constFind(key); other != writers.constEnd()) {
            if (other->namedBy != file.namedBy)
                return clash(QStringLiteral("%1 would be written both by %2 and by %3")
                                 .arg(shown(*file.path), other->namedBy->option(), file.namedBy->option()));
            if (fileKey(other->job->input) == fileKey(file.job->input))
                return clash(QStringLiteral("%1 is given twice").arg(shown(file.job->input)));
            return clash(QStringLiteral("%1 and %2 would both write %3; %4")
                             .arg(shown(other->job->input), shown(file.job->input), shown(*file.path),
                                  missingFields(*file.namedBy, other->job->input, file.job->input)));
        }
        writers.insert(key, file);
    }
    return {};
}

std::vector<Error> unwritableOutputs(const std::vector<BatchJob>& jobs)
{
    std::vector<Error> problems;
    QSet<QString> missingFolders;
    for (const BatchJob& job : jobs) {
        // A pattern that is not there fails on its own, as unreadable.
        if (job.input != QLatin1String("-") && pathKind(localPath(job.input)) == PathKind::Missing)
            continue;
        for (const QString* output : {&job.output, &job.data, &job.reflections}) {
            if (output->isEmpty())
                continue;
            const std::string path = localPath(*output);
            if (auto folder = checkOutputFolder(path, kWording); !folder) {
                if (const QString named = QFileInfo(*output).path(); !missingFolders.contains(named)) {
                    missingFolders.insert(named);
                    problems.push_back(folder.error());
                }
                continue;
            }
            if (output == &job.output) {
                if (auto type = checkImageType(path); !type) {
                    problems.push_back(type.error());
                    continue;
                }
            }
            if (auto file = checkOutputFile(path, kWording); !file)
                problems.push_back(file.error());
        }
    }
    return problems;
}

}  // namespace velquin
