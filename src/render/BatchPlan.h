#pragma once

#include "base/Result.h"
#include "render/OutputTemplate.h"

#include <QStringList>

#include <vector>

namespace velquin {

// One figure of a batch: the pattern read and the image written.
struct BatchJob {
    QString input;
    QString output;
};

// The output of every input, in the order given; when the template itself gives no extension,
// the name gets ".png".
std::vector<BatchJob> planBatch(const QStringList& inputs, const OutputTemplate& output);

// Two jobs that would write one file, or a job that would write over an input of the batch:
// refused with the message naming them and the fields of `output` that would tell them apart.
// Names are compared as the files they reach: existing files by device and inode (so a link to
// an input is that input), others through "..", "." and links of existing folders.
Result<void, QString> findClash(const std::vector<BatchJob>& jobs, const OutputTemplate& output);

// Outputs that cannot be written as named, one message each: a folder that does not exist or is
// a file (named once however many outputs it would hold), a name that is no image type, and an
// existing output that is no regular file (a folder, a device, a pipe). Outputs
// of patterns that are not there are left to fail as unreadable patterns.
QStringList unwritableOutputs(const std::vector<BatchJob>& jobs);

}  // namespace velquin
