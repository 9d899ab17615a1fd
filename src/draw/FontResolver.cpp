// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FontResolver.h"

#include "figure/GraphSettings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

#include <array>
#include <utility>

namespace velquin {

namespace {

// Families often asked for that this desktop has under another name with the same widths, so
// a figure keeps its layout: Liberation, Carlito and Caladea for the Windows families, TeX Gyre
// for the PostScript ones.
constexpr std::array<std::pair<const char*, const char*>, 7> kMetricTwins{{
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Cambria", "Caladea"},
    {"Calibri", "Carlito"},
    {"Helvetica", "TeX Gyre Heros"},
    {"Times", "TeX Gyre Termes"},
}};

const char* metricTwin(const QString& family)
{
    for (const auto& [name, twin] : kMetricTwins)
        if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return twin;
    return nullptr;
}

// The family to ask fontconfig for: the one named when installed, else its twin when that is.
QString drawnFamily(const std::string& family)
{
    const QString wanted = QString::fromStdString(family);
    if (QFontDatabase::hasFamily(wanted))
        return wanted;
    if (const char* twin = metricTwin(wanted); twin && QFontDatabase::hasFamily(QLatin1String(twin)))
        return QLatin1String(twin);
    return wanted;
}

}  // namespace

double pointsToFigurePixels(double points)
{
    return points * kFigureDpi / kPointsPerInch;
}

int figureFontDpi()
{
    // What Qt sizes fonts by when no device is named (text layouts, font metrics) and on the
    // pixmaps the screen and raster exports draw into: the screen's logical resolution, which
    // a new image takes as its own.
    return QImage(1, 1, QImage::Format_Mono).logicalDpiY();
}

QString fontStandIn(const std::string& family)
{
    const QString wanted = QString::fromStdString(family);
    const QString drawn = QFontInfo(QFont(drawnFamily(family))).family();
    if (drawn.compare(wanted, Qt::CaseInsensitive) == 0)
        return {};
    if (const char* twin = metricTwin(wanted); twin && drawn == QLatin1String(twin))
        return {};
    return drawn;
}

QFont figureFont(const std::string& family, double points)
{
    // In points at the devices' resolution, not in whole pixels: a 6 pt label is 8.33 pixels of
    // the figure, and a rounded 8 would print at 5.76 pt.
    QFont font(drawnFamily(family));
    font.setPointSizeF(pointsToFigurePixels(points) * kPointsPerInch / figureFontDpi());
    return font;
}

double figureFontPoints(const QFont& font)
{
    return font.pointSizeF() * figureFontDpi() / kFigureDpi;
}

}  // namespace velquin
