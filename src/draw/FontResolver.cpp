#include "draw/FontResolver.h"

#include "figure/GraphSettings.h"

#include <QFontInfo>
#include <QtMath>

#include <array>
#include <utility>

namespace velquin {

double pointsToFigurePixels(double points)
{
    return points * kFigureDpi / kPointsPerInch;
}

QString fontStandIn(const std::string& family)
{
    // The offered Windows families come with metric twins on this desktop: the same widths, so
    // a figure keeps its layout. Only a stand-in of other metrics is worth a word.
    static constexpr std::array<std::pair<const char*, const char*>, 5> kMetricTwins{{
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Cambria", "Caladea"},
        {"Calibri", "Carlito"},
    }};
    const QString wanted = QString::fromStdString(family);
    QString drawn = QFontInfo(QFont(wanted)).family();
    if (drawn.compare(wanted, Qt::CaseInsensitive) == 0)
        return {};
    for (const auto& [name, twin] : kMetricTwins)
        if (wanted == QLatin1String(name) && drawn == QLatin1String(twin))
            return {};
    return drawn;
}

QFont figureFont(const std::string& family, double points)
{
    QFont font(QString::fromStdString(family));
    font.setPixelSize(std::max(1, qRound(pointsToFigurePixels(points))));
    return font;
}

}  // namespace velquin
