// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/FigureModel.h"

#include <optional>
#include <string>

namespace velquin {

// Where the rows of reflection marks go, with the difference curve below them and the automatic
// intensity range around everything. A pitch or mark length of "auto" is sized in points of the
// printed figure, in ems of the legend's text, which the phases' names are written in: the rows
// keep that size whatever the range, which makes room for them.
inline constexpr double kAutomaticRowPitchEms = 1.6;  // a name's line with its scripts, and a gap
inline constexpr double kAutomaticMarkLengthEms = 1.0;
// Automatic rows may take at most this share of the intensity range; beyond it (many phases, or
// low axes) they are drawn closer than asked.
inline constexpr double kMostRowsShare = 0.75;

// The axes' height in points as the figure draws them: in whole pixels of the figure.
double axesHeightPoints(const FigureSettings& settings);

// Takes what the settings ask of the rows into `fit`: a fixed pitch and length in percent, or
// shares of the range's height.
void askRows(const FigureSettings& settings, RowFit& fit);

// The rows, the difference curve's zero line and the intensity range, laid out together.
struct RowLayout {
    double pitch = 0;      // percent
    double length = 0;     // percent
    double offset = 0;     // the difference curve's zero line, in percent
    AxisRange y_range;     // from the fields where they are given
    bool crowded = false;  // automatic rows drawn closer than asked, to stay within kMostRowsShare
};

// Lays the rows out for the range they end up in. `top`, when given, stands for the automatic top
// of the range (the legend raised it); a range field given still wins.
RowLayout layOutRows(const RowFit& fit, std::optional<double> top = std::nullopt);

// The bottom of a phase's row: phase p from -2 - pitch·p up.
double rowBottom(int phase, double pitch);

// Puts the model's rows, its difference curve (when its place is automatic) and its intensity
// range where `layout` says.
void applyRows(FigureModel& model, const RowLayout& layout);

// What to say when automatic rows had to be drawn closer than asked; nothing otherwise.
std::optional<std::string> crowdedRowsNote(const RowFit& fit, const RowLayout& layout);

}  // namespace velquin
