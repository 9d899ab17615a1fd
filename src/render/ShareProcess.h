// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "render/BatchPlan.h"

#include <QDateTime>
#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace velquin {

// A batch is split over processes of this program, as its figures are drawn by widgets that
// live on one thread per process. At most this many run at once.
inline constexpr int kMaxProcesses = 64;

// The --jobs value: a whole number of processes from 1 to kMaxProcesses.
Result<int> checkProcessCount(const std::string& option, const std::string& text);

// Splits the jobs into at most `count` shares of about equal bytes of input, each share in the
// order given.
std::vector<std::vector<BatchJob>> splitIntoShares(const std::vector<BatchJob>& jobs, int count);

// The arguments a share process is started with carry file names as bytes (cli/PathText.h); the
// toolkit would pass them to the process as UTF-8 and lose those that are not. They go
// percent-encoded after this first argument instead, and the share takes them back with
// argumentsOfShare.
inline constexpr const char* kShareArgumentsMark = "--batch-share-arguments";

// The arguments as given to the program (its name first), or as they were before a share
// process's were encoded.
QStringList argumentsOfShare(const QStringList& given);

// One share of a batch, rendered by a child process of this program that writes its messages
// straight to this process's stderr.
class ShareProcess {
public:
    // Starts `program options -- inputs of the share`; false when it cannot be started. The
    // child ends when this process ends.
    bool start(const QString& program, const QStringList& options, std::vector<BatchJob> share);
    // Waits for the child: true when it wrote its whole share, false when it said on stderr why
    // some figures were not written. A child that did not finish (it exited otherwise, crashed or
    // was killed) is the error naming the inputs whose figures it did not write.
    Result<bool> finish();
    const std::vector<BatchJob>& share() const { return share_; }

private:
    QProcess process_;
    std::vector<BatchJob> share_;
    QDateTime started_;
};

}  // namespace velquin
