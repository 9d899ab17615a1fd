// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "base/WholeFile.h"
#include "figure/FigureModel.h"

#include <string>
#include <string_view>

namespace velquin {

// What a figure shows, as two tables a spreadsheet opens: the points and the reflection marks.
// Export Data and velquin-render's --data write both.

// The extension a data file's name gets when it has none.
inline constexpr std::string_view kDataExtension = ".csv";

// "two_theta,observed,calculated,difference", then each point whose angle lies in the shown
// angle range, ends included: the values as drawn (percent of the highest observed intensity,
// the difference shifted by its offset), a gap as an empty field. Where the x axis shows Q or
// d, its column follows the angle's: "two_theta,d,observed,…", the angle as read.
std::string figureDataCsv(const FigureModel& model);

// "phase,two_theta,phase_name", then each reflection mark in the shown angle range, phase by
// phase as the figure stacks them; "phase,two_theta,q,phase_name" where the x axis shows Q.
std::string reflectionsCsv(const FigureModel& model);

// The name written: a name without an extension gets ".csv".
std::string dataPathWithExtension(const std::string& path);

// The reflections' file beside the data file: "out/fig.csv" -> "out/fig-reflections.csv";
// a name without an extension gets "-reflections.csv".
std::string reflectionsPathFor(std::string_view dataPath);

// The data file of one panel of a figure of several, by its letter: "out/fig.csv" and 'b' ->
// "out/fig-b.csv" (its reflections then "out/fig-b-reflections.csv").
std::string panelDataPath(std::string_view dataPath, char letter);

// Writes both tables of a pattern's figure into the batch, the points at `dataPath` and the
// marks beside it; they are put in place with the batch's other files. A figure without a
// pattern has no data and is refused; a failed write names its file and the system's reason.
Result<void> addFigureData(FileBatch& batch, const FigureModel& model, const std::string& dataPath);

// Both tables, replaced together or not at all.
Result<void> writeFigureData(const FigureModel& model, const std::string& dataPath);

// The error of a file of a batch that could not be written: its name, the reason, and that no
// file of the batch was replaced.
Error batchWriteFailure(const std::string& path, const Error& reason);

}  // namespace velquin
