#pragma once

#include "render/OutputTemplate.h"

#include <QStringList>

#include <vector>

namespace velquin {

// One figure of a batch: the pattern read and the image written.
struct BatchJob {
    QString input;
    QString output;
};

// The output of every input, in the order given; a name without an extension gets ".png".
std::vector<BatchJob> planBatch(const QStringList& inputs, const OutputTemplate& output);

// Two jobs that would write one file, or a job that would write over an input of the batch:
// the message naming them, or an empty string when there is no clash. Names are compared as
// the files they reach (through "..", "." and links of existing folders).
QString findClash(const std::vector<BatchJob>& jobs);

// Outputs that cannot be written as named, one message each: a folder that does not exist
// (named once however many outputs it would hold) and a name that is no image type. Outputs
// of patterns that are not there are left to fail as unreadable patterns.
QStringList unwritableOutputs(const std::vector<BatchJob>& jobs);

}  // namespace velquin
