#pragma once

#include <QFont>

#include <string>

namespace velquin {

// Fonts inside a figure are sized for its 100 dots per inch, whatever the screen's resolution,
// so they are given in pixels. A family that is not installed falls back through fontconfig.
QFont figureFont(const std::string& family, double points);

// The family drawn in place of one that is not installed, when it is not a metric twin made to
// stand in for it (as Liberation Serif does for Times New Roman); empty otherwise.
QString fontStandIn(const std::string& family);

// Pixels of a length given in points, at the figure's resolution.
double pointsToFigurePixels(double points);

}  // namespace velquin
