// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/FigureModel.h"

#include <optional>
#include <string>

namespace velquin {

// Where the difference curve goes among the rows of reflection marks, in plot units.

// The lowest of the observed and calculated curves over the shown angles; infinite when they
// show nothing. The automatic offset keeps the difference curve below it.
double lowestShownCurve(const FigureModel& model);

// What to say when the difference curve at a fixed `offset`, drawn from `lowest` to `highest`,
// crosses rows of marks:
// a row counts where the curve's line within reach of one of its shown marks reaches into it
// (where the angles are out of order, where the curve's whole band does). Nothing when none does.
// Reads the model's drawn difference curve, marks and angle range.
std::optional<std::string> differenceCrossingNote(const FigureModel& model, double offset, double lowest,
                                                  double highest);

}  // namespace velquin
