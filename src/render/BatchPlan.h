// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "render/OutputTemplate.h"

#include <QStringList>

#include <vector>

namespace velquin {

// One figure of a batch: the pattern read and the image written, and with --data the plotted
// data: the points' file and the reflections' file beside it.
struct BatchJob {
    QString input;
    QString output;
    QString data;  // empty when no data is written
    QString reflections;
};

// The output of every input, in the order given; when the template itself gives no extension,
// the name gets ".png". With a `data` template, the data files too, a name without extension
// getting ".csv".
std::vector<BatchJob> planBatch(const QStringList& inputs, const OutputTemplate& output,
                                const OutputTemplate* data = nullptr);

// A file the run reads besides its patterns: a style file, a labels file.
struct OtherInput {
    QString role;  // "the style file"
    QString path;
};

// Two files of the batch that are one, or a job that would write over an input of the run (a
// pattern of the batch or one of `otherInputs`):
// refused with the message naming them and the fields of `output` (or of `data`, for the data
// files) that would tell them apart. Names are compared as the files they reach: existing files
// by device and inode (so a link to an input is that input), others through "..", "." and links
// of existing folders. The refusal is a usage error.
Result<void> findClash(const std::vector<BatchJob>& jobs, const OutputTemplate& output,
                       const OutputTemplate* data = nullptr, const std::vector<OtherInput>& otherInputs = {});

// Outputs that cannot be written as named, one refusal each, the checks of ExportTarget.h in this
// order: a folder that does not exist or is a file (named once however many outputs it would
// hold), a figure name that is no image type, and an existing output that is no regular file (a
// folder, a device, a pipe). Outputs of patterns that are not there are left to fail as
// unreadable patterns.
std::vector<Error> unwritableOutputs(const std::vector<BatchJob>& jobs);

}  // namespace velquin
