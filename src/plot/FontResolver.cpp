/*
 * Sizes fonts in pixels at the figure's resolution, so 16 points become 22 pixels, and never below
 * one pixel.
 */
#include "plot/FontResolver.h"

#include "plot/GraphSettings.h"

#include <QtMath>

namespace velquin {

double pointsToFigurePixels(double points)
{
    return points * kFigureDpi / 72.0;
}

QFont figureFont(const std::string& family, double points)
{
    QFont font(QString::fromStdString(family));
    font.setPixelSize(std::max(1, qRound(pointsToFigurePixels(points))));
    return font;
}

}  // namespace velquin
