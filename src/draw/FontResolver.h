// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

#include <string>

namespace velquin {

// The font of a figure's text at exactly `points`, measured in the figure's 100 dots per inch. A
// family that is not installed is drawn in its metric twin when it has one (TeX Gyre Heros for
// Helvetica), else in the face fontconfig falls back to.
QFont figureFont(const std::string& family, double points);

// The size in points a figure font was made for by figureFont.
double figureFontPoints(const QFont& font);

// The resolution, in dots per inch, by which Qt turns the points of a font into pixels on the
// devices a figure is drawn on. figureFont's sizes hold on a device of this resolution.
int figureFontDpi();

// The face drawn in place of a family that is not installed, a metric twin made to stand in for it
// (as Liberation Sans does for Arial) or another; empty when the family is installed, and for
// the default family (Times New Roman) drawn in its twin, as every figure starts.
QString fontStandIn(const std::string& family);

// Pixels of a length given in points, at the figure's resolution.
double pointsToFigurePixels(double points);

}  // namespace velquin
