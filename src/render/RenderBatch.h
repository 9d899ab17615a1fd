// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "render/BatchPlan.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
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
// `jobDone` is called once each job is done with, written or not.
int renderJobs(const Session& base, const std::vector<BatchJob>& jobs, int dpi, bool nameInputs,
               const RefusalText& refusalText, ReadAhead* ahead = nullptr, const std::function<void()>& jobDone = {});

// What a batch's progress line says: "Drawing 12 of 100 figures…".
std::string batchProgressText(std::size_t done, std::size_t total);

}  // namespace velquin
