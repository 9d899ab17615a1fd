#include "render/ShareProcess.h"

#include "render/RenderMessages.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace velquin {

Result<int> checkProcessCount(const std::string& option, const std::string& text)
{
    bool ok = false;
    const int count = QString::fromStdString(text).trimmed().toInt(&ok);
    if (!ok || count < 1 || count > kMaxProcesses)
        return InputError{option, text, "must be a whole number from 1 to " + std::to_string(kMaxProcesses)};
    return count;
}

std::vector<std::vector<BatchJob>> splitIntoShares(const std::vector<BatchJob>& jobs, int count)
{
    const std::size_t shareCount = std::min(jobs.size(), std::size_t(std::max(count, 1)));
    std::vector<std::vector<BatchJob>> shares(shareCount);
    if (jobs.empty())
        return shares;
    // Largest files first, each to the share with the fewest bytes so far.
    std::vector<qint64> bytes(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i)
        bytes[i] = QFileInfo(jobs[i].input).size();
    std::vector<std::size_t> order(jobs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bytes[a] > bytes[b]; });
    std::vector<qint64> load(shareCount, 0);
    std::vector<std::vector<std::size_t>> picked(shareCount);
    for (std::size_t i : order) {
        const std::size_t lightest = std::size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[lightest] += bytes[i];
        picked[lightest].push_back(i);
    }
    for (std::size_t s = 0; s < shareCount; ++s) {
        std::sort(picked[s].begin(), picked[s].end());
        for (std::size_t i : picked[s])
            shares[s].push_back(jobs[i]);
    }
    return shares;
}

bool ShareProcess::start(const QString& program, const QStringList& options, std::vector<BatchJob> share)
{
    share_ = std::move(share);
    QStringList arguments = options;
    arguments << QStringLiteral("--");
    for (const BatchJob& job : share_)
        arguments << job.input;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(program, arguments);
    return process_.waitForStarted(-1);
}

bool ShareProcess::finish()
{
    process_.waitForFinished(-1);
    if (process_.exitStatus() == QProcess::NormalExit && (process_.exitCode() == 0 || process_.exitCode() == 1))
        return process_.exitCode() == 0;
    QStringList inputs;
    for (const BatchJob& job : share_)
        inputs << job.input;
    const QString how = process_.exitStatus() == QProcess::NormalExit
                            ? QStringLiteral("exited with status %1").arg(process_.exitCode())
                            : process_.errorString();
    printError(QStringLiteral("the process drawing %1 %2; their figures may be missing")
                   .arg(inputs.join(QLatin1String(", ")), how));
    return false;
}

}  // namespace velquin
