// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FigureBuilder.h"

#include "base/HugePages.h"
#include "draw/CurveLayers.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureItems.h"
#include "draw/FigureLegend.h"
#include "draw/FigureText.h"
#include "draw/FontResolver.h"
#include "figure/LegendPlacement.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace velquin {

namespace {

// Styling in points, drawn at the figure's resolution. The curves', markers' and marks' sizes
// are settings.
constexpr double kLegendFramePt = 0.72;
constexpr double kAxisWidthPt = 0.8;
constexpr double kTickLengthPt = 3.5;

QColor color(const std::string& text)
{
    return QColor(QString::fromStdString(text));
}

void styleAxis(QCPAxis* axis, const QFont& tickFont, bool labelled)
{
    const QPen pen(Qt::black, pointsToFigurePixels(kAxisWidthPt), Qt::SolidLine, Qt::SquareCap);
    axis->setVisible(true);
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    axis->setSubTicks(false);
    axis->grid()->setVisible(false);
    axis->setTickLabelFont(tickFont);
    axis->setTickLabelColor(Qt::black);
    // Drawn by TickLabels at their exact size instead.
    axis->setTickLabels(false);
    if (labelled)
        new TickLabels(axis);
    // The frame's top and right sides carry no ticks at all: a tick of no length still draws its
    // square pen cap, which shows beside the spine once the figure is drawn scaled.
    axis->setTicks(labelled);
    axis->setTickLength(0, labelled ? qRound(pointsToFigurePixels(kTickLengthPt)) : 0);
    axis->setOffset(0);
    axis->setPadding(0);
}

// The sizes of the texts the legend must keep clear of, as the layers below will draw them.
void measureLabels(const FigureModel& model, const QFont& labelFont, LegendRequest& request)
{
    request.labelGap = labelGap(labelFont);
    for (const MarkGroup& g : model.marks) {
        if (g.name.empty())
            continue;
        const QSizeF size = FigureText(QString::fromStdString(g.name), labelFont).size();
        request.phaseNames.push_back({size.width(), size.height()});
    }
    if (const auto& magnification = model.settings.magnification) {
        const QSizeF size = FigureText(magnificationText(*magnification), labelFont).size();
        request.magnificationLabel = {size.width(), size.height()};
    }
}

// Places the legend as the settings ask and returns the intensity range that leaves it room.
AxisRange addLegend(FigureCanvas& canvas, const FigureModel& model, const QPen& observedPen,
                    const QCPScatterStyle& marker, const QPen& calculatedPen, const QPen& differencePen)
{
    FigureLegend* legend = canvas.figureLegend();
    const QFont font = figureFont(model.settings.font_family, model.settings.font_size_legend);
    const double fontPx = pointsToFigurePixels(model.settings.font_size_legend);
    legend->setVisible(true);
    legend->clearItems();
    legend->setFont(font);
    legend->setBrush(QColor(255, 255, 255, 204));
    legend->setBorderPen(QPen(QColor(0xcc, 0xcc, 0xcc), pointsToFigurePixels(kLegendFramePt)));
    legend->setIconSize(qRound(2 * fontPx), qRound(0.7 * fontPx));
    legend->setIconTextPadding(qRound(0.8 * fontPx));
    const int m = qRound(0.4 * fontPx);
    legend->setMargins(QMargins(m, m, m, m));
    legend->setRowSpacing(qRound(0.3 * fontPx));
    legend->setColumnSpacing(qRound(fontPx));

    legend->addItem(new RichLegendItem(legend, QString::fromStdString(model.cmpd), font, {observedPen, marker}));
    const QCPScatterStyle line(QCPScatterStyle::ssNone);
    for (const auto& [label, pen] : {std::pair{&model.settings.legend_calculated, &calculatedPen},
                                     std::pair{&model.settings.legend_difference, &differencePen}})
        if (!label->empty())
            legend->addItem(new RichLegendItem(legend, QString::fromStdString(*label), font, {*pen, line}));

    // Computed in pixels of the axes rectangle as drawn now. The legend keeps the chosen spot, not
    // these pixels: it stays there when the axes move.
    LegendRequest request;
    request.axes = pixelBox(canvas.axesPixels());
    const QSize stacked = legend->naturalSize();
    request.stacked = {double(stacked.width()), double(stacked.height())};
    legend->setEntriesInOneRow(true);
    const QSize row = legend->naturalSize();
    legend->setEntriesInOneRow(false);
    request.row = {double(row.width()), double(row.height())};
    const int pad = qRound(0.5 * fontPx);
    request.pad = pad;
    request.reach = marker.size() / 2 + observedPen.widthF();
    measureLabels(model, figureFont(model.settings.font_family, model.settings.font_size_legend), request);

    const LegendLayout layout = placeLegend(model, request);
    switch (layout.place) {
    case LegendLayout::Place::Hidden: legend->setVisible(false); break;
    case LegendLayout::Place::Above:
        legend->setEntriesInOneRow(true);
        legend->placeAbove(pad);
        break;
    case LegendLayout::Place::Inside: legend->placeAt(layout.spot, pad); break;
    }
    return layout.y_range;
}

}  // namespace

void setUpFrame(FigureCanvas& canvas, const FigureSettings& s, AxisRange x, AxisRange y, const std::string& xTitle,
                const std::string& yTitle)
{
    canvas.setFigureSize(s.width_px, s.height_px);
    canvas.setAxesFraction(s.axes);
    canvas.setFont(figureFont(s.font_family, s.font_size_ticks));

    const QFont tickFont = figureFont(s.font_family, s.font_size_ticks);
    styleAxis(canvas.xAxis, tickFont, true);
    styleAxis(canvas.yAxis, tickFont, true);
    styleAxis(canvas.xAxis2, tickFont, false);
    styleAxis(canvas.yAxis2, tickFont, false);
    canvas.legend->setVisible(false);

    FigureCanvas::setOrientedRange(canvas.xAxis, x.lower, x.upper);
    FigureCanvas::setOrientedRange(canvas.yAxis, y.lower, y.upper);

    const QFont titleFont = figureFont(s.font_family, s.font_size_axes);
    if (!xTitle.empty())
        new RichAxisTitle(canvas.xAxis, QString::fromStdString(xTitle), titleFont);
    if (!yTitle.empty())
        new RichAxisTitle(canvas.yAxis, QString::fromStdString(yTitle), titleFont);
}

void buildFigure(FigureModel model, FigureCanvas& canvas)
{
    const FigureSettings& s = model.settings;
    setUpFrame(canvas, s, model.x_range, model.y_range, model.x_title, model.y_title);

    if (model.has_pattern) {
        const double lineWidth = pointsToFigurePixels(s.line_width);
        const QPen observedPen(color(model.observed.color), lineWidth);
        const QPen calculatedPen(color(model.calculated.color), lineWidth);
        const QPen differencePen(color(model.difference.color), lineWidth);
        const QCPScatterStyle marker(QCPScatterStyle::ssPlus, pointsToFigurePixels(std::sqrt(s.marker_area)));

        // Placed first: the placement looks at the data that moves into the layers below.
        const AxisRange y = addLegend(canvas, model, observedPen, marker, calculatedPen, differencePen);
        if (y != model.y_range)
            FigureCanvas::setOrientedRange(canvas.yAxis, y.lower, y.upper);

        // The layers keep their angles alive: the shown figure outlives the pattern it was drawn
        // from. Angles the model shares are taken as they are; others are copied.
        std::shared_ptr<const std::vector<double>> angles = model.angles;
        if (!angles || angles->data() != model.observed.x.data() || angles->size() != model.observed.x.size()) {
            auto copy = std::make_shared<std::vector<double>>();
            reserveOnHugePages(*copy, model.observed.x.size());
            copy->assign(model.observed.x.begin(), model.observed.x.end());
            angles = std::move(copy);
        }
        QCPAxisRect* rect = canvas.axisRect();
        new MarkerLayer(rect, {angles, std::move(model.observed.y)}, observedPen, marker.size());
        new CurveLayer(rect, {angles, std::move(model.calculated.y)}, calculatedPen);
        new CurveLayer(rect, {angles, std::move(model.difference.y)}, differencePen);
        const QFont labelFont = figureFont(s.font_family, s.font_size_legend);
        if (s.magnification)
            new MagnificationMarker(rect, *s.magnification, labelFont);
        std::vector<MarkGroup> named;
        std::copy_if(model.marks.begin(), model.marks.end(), std::back_inserter(named),
                     [](const MarkGroup& g) { return !g.name.empty(); });
        new ReflectionMarks(rect, std::move(model.marks), pointsToFigurePixels(s.mark_width));
        new PhaseLabels(rect, named, labelFont);
    }
}

}  // namespace velquin
