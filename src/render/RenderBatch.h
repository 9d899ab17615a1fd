// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "render/BatchPlan.h"

#include <QString>

#include <functional>
#include <vector>

namespace velquin {

class ReadAhead;
class Session;
struct Error;

// The message of a refused value, naming the option it came from.
using RefusalText = std::function<QString(const Error&)>;

// Reads, draws and writes each job in turn, each from a fresh copy of `base`: its pattern is
// checked with the fields, drawn through the one drawing path and written at `dpi`, with its
// data files when the job names them. A failure
// goes to stderr (after the input's name when `nameInputs`) and the next job goes on.
// Returns how many failed. A pattern read ahead is taken instead of reading its file again.
int renderJobs(const Session& base, const std::vector<BatchJob>& jobs, int dpi, bool nameInputs,
               const RefusalText& refusalText, ReadAhead* ahead = nullptr);

}  // namespace velquin
