// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/DrawableRange.h"
#include "figure/FigureModel.h"
#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"
#include "figure/SettingTable.h"
#include "session/MainFields.h"

#include <optional>
#include <string>
#include <utility>

namespace velquin {

// Every check of every value a user can give: the range fields, the graph settings, the font
// family and the colours. The window and velquin-render feed their texts through these same
// checks, so both refuse the same values with the same words.

// Bounds of what the range fields and an export may ask for; the graph settings' bounds are in
// their table.
inline constexpr int kMinExportDpi = 10;
inline constexpr int kMaxExportDpi = 2400;
inline constexpr double kMaxExportMegapixels = 150.0;  // 600 MB as an image in memory
// Journals ask for at least this size of text at the printed size.
inline constexpr double kSmallestReadablePoints = 5.0;

// Which settings a drawing reads: the empty plot reads neither the legend size nor the y-title blanks.
enum class DrawingKind { EmptyPlot, PatternPlot };

// The ten numeric settings and the font, checked and converted for a drawing.
Result<FigureSettings> checkGraphSettings(const GraphSettings& settings, DrawingKind kind);

// Which of a checked figure's texts are smaller than print can show: "Font Size Ticks 4 points:
// text smaller than 5 points …", or empty when none is. The sub- and superscripts a title or
// legend may carry count at their printed size: "Font Size Legend 5.5 (scripts 4.5) points …". A warning, never a
// refusal. `label` names the settings as the window does (caption) or as velquin-render does (option).
std::string smallTextWarning(const FigureSettings& figure, DrawingKind kind,
                             const char* FieldName::*label = &FieldName::caption);

// A phase's name as "N = name" gives it: N must be a phase number that can be named. The name
// may be anything; empty means no name.
Result<std::pair<int, std::string>> readPhaseName(const std::string& number, const std::string& name);

// One range field: nothing for an empty field (the value comes from the pattern), else a finite number.
Result<std::optional<double>> checkRangeField(const FieldName& name, const std::string& text);

// The four range fields and the compound name.
Result<PlotRanges> checkRangeFields(const MainFields& fields);

// A resolved axis range the axes can show: finite, neither too wide nor too narrow. The error
// names the field of the range's lower end.
Result<void> checkAxisRange(const FieldName& name, const std::string& text, AxisRange range);

// The resolution of an exported raster image, in dots per inch: a whole number within the bounds,
// and a figure of that many dots within the export pixel budget.
Result<int> checkResolution(const std::string& caption, const std::string& text, const FigureSettings& figure);

// A font family as a user may name it: any name, not empty and without control characters.
// The window offers kFontOptions; style files and velquin-render take any installed family.
Result<void> checkFontFamily(const std::string& family);

// What the window and velquin-render say when a family is not installed and `drawn` stands in
// for it: named a metric twin where it is one.
std::string fontStandInNote(const std::string& family, const std::string& drawn);

// Stores one of the colours; a text that is not #rrggbb (or empty, for one that follows another)
// is refused and changes nothing.
Result<void> setPlotColor(PlotColors& colors, std::string PlotColors::*color, const std::string& text);

// The colours of a figure.
Result<void> checkPlotColors(const PlotColors& colors);

}  // namespace velquin
