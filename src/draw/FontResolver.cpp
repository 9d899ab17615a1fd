// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FontResolver.h"

#include "figure/FontTwins.h"
#include "figure/GraphSettings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

namespace velquin {

namespace {

// The family to ask fontconfig for: the one named when installed, else its twin when that is.
QString drawnFamily(const std::string& family)
{
    const QString wanted = QString::fromStdString(family);
    if (QFontDatabase::hasFamily(wanted))
        return wanted;
    const std::string_view twin = metricTwin(family);
    if (const QString name = QString::fromUtf8(twin.data(), qsizetype(twin.size()));
        !twin.empty() && QFontDatabase::hasFamily(name))
        return name;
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
    // The default family in its twin is how every figure starts: not worth a word each time.
    if (family == kFontOptions.front() && isMetricTwin(family, drawn.toStdString()))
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
