// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/ShareProcess.h"

#include "cli/CommandLine.h"
#include "cli/PathText.h"
#include "pattern/FileStamp.h"
#include "render/Interruption.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

#include <unistd.h>

namespace velquin {

namespace {

// A lost share names at most this many patterns; the rest are counted.
constexpr qsizetype kNamesListed = 10;

}  // namespace

Result<int> checkProcessCount(const std::string& option, const std::string& text)
{
    bool ok = false;
    // Surrounding blanks are accepted. Empty text, "2.5" and numbers too large for an int all
    // leave `ok` false, and the error quotes the text as it was given.
    const int count = QString::fromStdString(text).trimmed().toInt(&ok);
    if (!ok || count < 1 || count > kMaxProcesses)
        return Error{option, text, "must be a whole number from 1 to " + std::to_string(kMaxProcesses)};
    return count;
}

std::vector<std::vector<BatchJob>> splitIntoShares(const std::vector<BatchJob>& jobs, int count)
{
    // Never more shares than jobs, and a count below 1 is taken as 1. Without jobs the result is
    // an empty list.
    const std::size_t shareCount = std::min(jobs.size(), std::size_t(std::max(count, 1)));
    std::vector<std::vector<BatchJob>> shares(shareCount);
    if (jobs.empty())
        return shares;
    // Largest files first, each to the share with the fewest bytes so far.
    std::vector<qint64> bytes(jobs.size());
    // A file that cannot be measured may have a negative size. It counts as 0, so that it does not
    // make its share look lighter.
    for (std::size_t i = 0; i < jobs.size(); ++i)
        bytes[i] = std::max<qint64>(fileStampOf(localPath(jobs[i].input)).size, 0);
    std::vector<std::size_t> order(jobs.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes, not jobs, and keeps equal sizes in the order given, so the same sizes give
    // the same split.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bytes[a] > bytes[b]; });
    std::vector<qint64> load(shareCount, 0);
    std::vector<std::vector<std::size_t>> picked(shareCount);
    // For sizes 5, 9, 4, 3 and two shares: 9 goes to the first, 5 and then 4 to the second, which
    // makes 9 each. The tie sends 3 to the first, so the shares hold jobs 1 and 3, and jobs 0 and
    // 2, counted from 0.
    for (std::size_t i : order) {
        const std::size_t lightest = std::size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[lightest] += bytes[i];
        picked[lightest].push_back(i);
    }
    for (std::size_t s = 0; s < shareCount; ++s) {
        // Jobs were picked by size, so the indexes are sorted to bring back the order given.
        std::sort(picked[s].begin(), picked[s].end());
        for (std::size_t i : picked[s])
            shares[s].push_back(jobs[i]);
    }
    return shares;
}

QStringList argumentsOfShare(const QStringList& given)
{
    // The mark counts only directly after the program's name. Other argument lists come back
    // unchanged.
    if (given.size() < 2 || given[1] != QLatin1String(kShareArgumentsMark))
        return given;
    QStringList arguments{given.front()};
    // Starts at 2 to drop the mark. Percent-encoded text is plain ASCII, so toLatin1() loses
    // nothing before the bytes are decoded.
    for (qsizetype i = 2; i < given.size(); ++i)
        arguments << qtPath(QByteArray::fromPercentEncoding(given[i].toLatin1()).toStdString());
    return arguments;
}

bool ShareProcess::start(const QString& program, const QStringList& options, std::vector<BatchJob> share)
{
    // Kept because finish() needs the inputs and outputs to tell which figures were not written.
    share_ = std::move(share);
    QStringList given = options;
    // Ends the options, so an input whose name begins with a dash is still read as a file.
    given << QStringLiteral("--");
    for (const BatchJob& job : share_)
        given << job.input;
    // The mark itself stays unencoded and comes first, where argumentsOfShare() looks for it.
    // Everything after it is encoded, options included.
    QStringList arguments{QLatin1String(kShareArgumentsMark)};
    for (const QString& argument : given)
        arguments << QString::fromLatin1(QByteArray::fromStdString(localPath(argument)).toPercentEncoding());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    // Read before the start because the modifier runs in the child, where getpid() would give the
    // child's own number.
    const pid_t parent = ::getpid();
    process_.setChildProcessModifier([parent] { endWithParent(parent); });
    // A second's margin below the file system's time stamps: a figure written after this is new.
    started_ = QDateTime::currentDateTimeUtc().addSecs(-1);
    process_.start(program, arguments);
    // -1 waits without a time limit. The process number used below exists only once the child has
    // started.
    if (!process_.waitForStarted(-1))
        return false;
    addShareProcess(pid_t(process_.processId()));
    return true;
}

Result<bool> ShareProcess::finish()
{
    process_.waitForFinished(-1);
    removeShareProcess(pid_t(process_.processId()));
    // These two statuses mean that the child ran to its end and has said its own failures. Any
    // other status, or a crash, goes on to the report below.
    if (process_.exitStatus() == QProcess::NormalExit &&
        (process_.exitCode() == kExitSuccess || process_.exitCode() == kExitFailure))
        return process_.exitCode() == kExitSuccess;
    QStringList missing;
    for (const BatchJob& job : share_) {
        // An output counts as written only if it exists and was changed no earlier than started_,
        // so a figure left by an earlier run is not mistaken for a new one. The division turns
        // nanoseconds into milliseconds.
        const FileStamp output = fileStampOf(localPath(job.output));
        if (output.size < 0 || output.modifiedNs / 1000000 < started_.toMSecsSinceEpoch())
            missing << QDir::toNativeSeparators(job.input);
    }
    const QString how = process_.exitStatus() == QProcess::NormalExit
                            ? QStringLiteral("exited with status %1").arg(process_.exitCode())
                            : QStringLiteral("ended abnormally (it crashed or was killed)");
    const qsizetype total = qsizetype(share_.size());
    QString lost;
    // With 12 missing inputs the text names ten and ends in "and 2 more".
    if (missing.size() > kNamesListed)
        lost = QStringLiteral("%1 and %2 more")
                   .arg(missing.first(kNamesListed).join(QLatin1String(", ")))
                   .arg(missing.size() - kNamesListed);
    else
        lost = missing.join(QLatin1String(", "));
    // With 3 of 8 figures missing, it speaks of 8 patterns and 5 figures written. If none is
    // missing, the list is left out, but the result is still an error.
    return Error::plain(Error::Kind::System,
                        QStringLiteral("the process drawing %1 of the patterns %2 after writing %3 of their figures%4")
                            .arg(total)
                            .arg(how)
                            .arg(total - missing.size())
                            .arg(missing.isEmpty() ? QString() : QStringLiteral("; not written: ") + lost)
                            .toStdString());
}

}  // namespace velquin
