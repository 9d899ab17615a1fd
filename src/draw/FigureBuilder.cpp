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
#include "figure/NamePlacement.h"
#include "figure/RowLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <span>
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

// How the curves and points are drawn, in the layers and in the legend's samples.
struct LegendPens {
    QPen observed;
    QPen calculated;
    QPen difference;
    QCPScatterStyle marker;
};

void styleAxis(QCPAxis* axis, const QFont& tickFont, bool labelled, bool minusSign)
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
        new TickLabels(axis, minusSign);
    // The frame's top and right sides carry no ticks at all: a tick of no length still draws its
    // square pen cap, which shows beside the spine once the figure is drawn scaled.
    axis->setTicks(labelled);
    axis->setTickLength(0, labelled ? qRound(pointsToFigurePixels(kTickLengthPt)) : 0);
    axis->setOffset(0);
    axis->setPadding(0);
}

// Markers and lines stand this far clear of the legend's frame, in points.
constexpr double kLegendClearancePt = 1.0;
// How far what is set on whole pixels of the figure may stand from where it is computed to be.
constexpr double kWholePixelSlack = 1.0;

LegendPens legendPens(const FigureModel& model)
{
    const double lineWidth = pointsToFigurePixels(model.settings.line_width);
    return {QPen(color(model.observed.color), lineWidth), QPen(color(model.calculated.color), lineWidth),
            QPen(color(model.difference.color), lineWidth),
            QCPScatterStyle(QCPScatterStyle::ssPlus, pointsToFigurePixels(std::sqrt(model.settings.marker_area)))};
}

// The legend's texts and frame, with the entries of the figure.
void fillLegend(FigureLegend* legend, const FigureModel& model, const LegendPens& pens,
                const std::vector<const MarkGroup*>& namedRows)
{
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

    legend->addItem(new RichLegendItem(legend, QString::fromStdString(model.cmpd), font, {pens.observed, pens.marker}));
    const QCPScatterStyle line(QCPScatterStyle::ssNone);
    for (const auto& [label, pen] : {std::pair{&model.settings.legend_calculated, &pens.calculated},
                                     std::pair{&model.settings.legend_difference, &pens.difference}})
        if (!label->empty())
            legend->addItem(new RichLegendItem(legend, QString::fromStdString(*label), font, {*pen, line}));
    // The names that found no room beside their rows, each with a mark in its row's colour.
    for (const MarkGroup* row : namedRows) {
        const QPen pen(color(row->color), pointsToFigurePixels(model.settings.mark_width));
        legend->addItem(new RichLegendItem(legend, QString::fromStdString(row->name), font, {pen, line, true}));
    }
}

// What the legend's placement measures: the legend's sizes, the texts it keeps clear of.
LegendRequest legendRequest(FigureCanvas& canvas, const FigureModel& model, const LegendPens& pens, PhaseLabels* names,
                            const std::vector<PlacedName>& placed)
{
    FigureLegend* legend = canvas.figureLegend();
    const double fontPx = pointsToFigurePixels(model.settings.font_size_legend);
    // Computed in pixels of the axes rectangle as drawn now. The legend keeps the chosen spot, not
    // these pixels: it stays there when the axes move.
    LegendRequest request;
    request.axes = pixelBox(canvas.axesPixels());
    const QSize stacked = legend->naturalSize();
    request.stacked = {double(stacked.width()), double(stacked.height())};
    legend->setEntriesInOneRow(true);
    const QSize row = legend->naturalSize();
    request.row = {double(row.width()), double(row.height())};
    if (legend->itemCount() > 2) {
        legend->setEntriesInTwoColumns();
        const QSize columns = legend->naturalSize();
        request.columns = {double(columns.width()), double(columns.height())};
    }
    legend->setEntriesInOneRow(false);
    request.pad = qRound(0.5 * fontPx);
    // Past a marker's or a line's reach, a point of white and the frame's own half width, and a
    // pixel for what is drawn on whole pixels of the figure (markers, and the frame itself).
    request.reach = pens.marker.size() / 2 + pens.observed.widthF() + pointsToFigurePixels(kLegendClearancePt) +
                    pointsToFigurePixels(kLegendFramePt) / 2 + kWholePixelSlack;
    const QFont labelFont = figureFont(model.settings.font_family, model.settings.font_size_legend);
    request.labelGap = labelGap(labelFont);
    for (std::size_t i = 0; names && i < placed.size(); ++i) {
        if (placed[i].place != NamePlace::RightOfRow && placed[i].place != NamePlace::LeftOfRow)
            continue;  // in the margin or the legend: never under it
        const MarkGroup& group = names->row(i);
        request.phaseNames.push_back(
            {placed[i].box.left, {placed[i].box.width, placed[i].box.height}, group.bottom, group.top});
    }
    if (const auto& magnification = model.settings.magnification) {
        const QSizeF size = FigureText(magnificationText(*magnification), labelFont).size();
        request.magnificationLabel = {size.width(), size.height()};
    }
    return request;
}

void showLegendAt(FigureCanvas& canvas, const LegendLayout& layout, int pad)
{
    FigureLegend* legend = canvas.figureLegend();
    switch (layout.place) {
    case LegendLayout::Place::Hidden: legend->setVisible(false); break;
    case LegendLayout::Place::Above:
        legend->setEntriesAcross(canvas.axesPixels().width());
        legend->placeAbove(pad);
        break;
    case LegendLayout::Place::Inside:
        if (layout.twoColumns)
            legend->setEntriesInTwoColumns();
        else
            legend->setEntriesInOneRow(false);
        legend->placeAt(layout.spot, pad);
        break;
    }
}

// What a drawn figure's legend keeps clear of in any view: the model without its curves, which the
// layers share.
struct ShownFigure {
    FigureModel model;
    std::shared_ptr<const std::vector<double>> angles, observed, calculated, difference;
};

// The legend placed anew for the view shown: at the figure's own view as its drawing placed it,
// in another at the first spot that hides nothing of what that view shows (or hides least).
void placeLegendForView(FigureCanvas& canvas, const ShownFigure& shown, PhaseLabels& names, const LegendLayout& home,
                        LegendRequest request, int pad)
{
    const auto [x0, x1] = FigureCanvas::orientedRange(canvas.xAxis);
    const auto [y0, y1] = FigureCanvas::orientedRange(canvas.yAxis);
    const AxisRange x{x0, x1}, y{y0, y1};
    if (x == shown.model.x_range && y == home.y_range) {
        showLegendAt(canvas, home, pad);
        return;
    }
    const FigureModel& model = shown.model;
    const std::span<const double> angles(*shown.angles);
    LegendScene scene{&model.settings,
                      x,
                      y,
                      false,
                      true,
                      {angles, *shown.observed},
                      {angles, *shown.calculated},
                      {angles, *shown.difference},
                      &model.marks,
                      &model.rows};
    // The names where this view shows them.
    request.phaseNames.clear();
    const std::vector<PlacedName> placed = names.place(names.inLegend());
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i].place == NamePlace::RightOfRow || placed[i].place == NamePlace::LeftOfRow)
            request.phaseNames.push_back({placed[i].box.left,
                                          {placed[i].box.width, placed[i].box.height},
                                          names.row(i).bottom,
                                          names.row(i).top});
    showLegendAt(canvas, placeLegend(scene, request, true), pad);
}

// On a square-root or log scale the y axis ticks at round percents of the intensity strip and,
// below it, at round steps of the difference about its zero line; a linear one ticks as always.
void useScaleTicks(FigureCanvas& canvas, const FigureModel& model)
{
    QCPAxis* axis = canvas.yAxis;
    if (model.intensity_scale.scale == YScale::Linear)
        return;
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    const double top = std::max(model.y_range.lower, model.y_range.upper);
    for (const ScaleTick& tick : intensityTicks(model.intensity_scale, 0, top))
        ticker->addTick(tick.height, QString::fromStdString(tick.label));
    // The difference's ticks stop below the rows of marks, or below the strip without them.
    double strip = 0;
    for (const MarkGroup& group : model.marks)
        strip = std::min(strip, group.bottom);
    // Labels a line and a half of their text apart, in heights of the axes as laid out.
    const double unitPixels = canvas.axesPixels().height() / std::abs(model.y_range.upper - model.y_range.lower);
    const double labelPixels = 1.5 * pointsToFigurePixels(model.settings.font_size_ticks);
    const RowFit& fit = model.rows;
    if (fit.differenceLow <= fit.differenceHigh && unitPixels > 0)
        for (const ScaleTick& tick :
             differenceTicks(model.difference_offset, model.difference_offset + fit.differenceLow,
                             model.difference_offset + fit.differenceHigh, strip, labelPixels / unitPixels))
            ticker->addTick(tick.height, QString::fromStdString(tick.label));
    axis->setTicker(ticker);
}

// Adjacent named rows closer in print than their names are high: what to say, said once.
std::optional<std::string> closeRowsNote(const FigureModel& model, PhaseLabels& names)
{
    const NameRequest request = names.request({});
    return closeNamedRowsNote(request, !model.settings.row_pitch);
}

}  // namespace

void setUpFrame(FigureCanvas& canvas, const FigureSettings& s, AxisRange x, AxisRange y, const std::string& xTitle,
                const std::string& yTitle)
{
    canvas.setFigureSize(s.width_px, s.height_px, QSizeF(s.width_in, s.height_in));
    canvas.setAxesFraction(s.axes);
    canvas.setFont(figureFont(s.font_family, s.font_size_ticks));

    const QFont tickFont = figureFont(s.font_family, s.font_size_ticks);
    styleAxis(canvas.xAxis, tickFont, true, s.minus_sign);
    styleAxis(canvas.yAxis, tickFont, true, s.minus_sign);
    styleAxis(canvas.xAxis2, tickFont, false, s.minus_sign);
    styleAxis(canvas.yAxis2, tickFont, false, s.minus_sign);
    canvas.legend->setVisible(false);

    FigureCanvas::setOrientedRange(canvas.xAxis, x.lower, x.upper);
    FigureCanvas::setOrientedRange(canvas.yAxis, y.lower, y.upper);

    const QFont titleFont = figureFont(s.font_family, s.font_size_axes);
    if (!xTitle.empty())
        new RichAxisTitle(canvas.xAxis, QString::fromStdString(xTitle), titleFont);
    if (!yTitle.empty())
        new RichAxisTitle(canvas.yAxis, QString::fromStdString(yTitle), titleFont);
}

FigureLayout layOutFigure(FigureModel& model, FigureCanvas& canvas)
{
    const FigureSettings& s = model.settings;
    setUpFrame(canvas, s, model.x_range, model.y_range, model.x_title, model.y_title);
    FigureLayout laidOut;
    if (!model.has_pattern)
        return laidOut;
    // Before the names are placed: those in the margin keep clear of the tick labels.
    useScaleTicks(canvas, model);

    // The names first: where each has room, which go into the legend. The legend then keeps clear
    // of those beside their rows.
    const QFont labelFont = figureFont(s.font_family, s.font_size_legend);
    auto* names =
        new PhaseLabels(canvas.axisRect(), model.marks, labelFont, pointsToFigurePixels(s.mark_width), s.magnification);
    laidOut.names = names;
    const std::vector<int> namedPhases = names->namedPhases();
    const std::vector<PlacedName> placed = names->place({});
    std::set<int> inLegend;
    std::vector<const MarkGroup*> legendRows;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].place != NamePlace::Legend)
            continue;
        inLegend.insert(namedPhases[i]);
        legendRows.push_back(&names->row(i));
    }
    names->keepInLegend(inLegend);
    if (auto note = movedNamesNote(namedPhases, placed))
        laidOut.notes.push_back(std::move(*note));

    const LegendPens pens = legendPens(model);
    FigureLegend* legend = canvas.figureLegend();
    fillLegend(legend, model, pens, legendRows);
    laidOut.request = legendRequest(canvas, model, pens, names, placed);
    laidOut.legend = placeLegend(model, laidOut.request);
    const int pad = qRound(laidOut.request.pad);
    showLegendAt(canvas, laidOut.legend, pad);
    if (auto note = hiddenByLegendNote(laidOut.legend))
        laidOut.notes.push_back(std::move(*note));
    bool rowsMoved = false;
    if (laidOut.legend.raisedTop) {
        // The range rose for the legend: rows sized in print are laid out again for it, and the
        // difference curve goes below them where its place is automatic.
        applyRows(model, layOutRows(model.rows, laidOut.legend.raisedTop));
        rowsMoved = true;
    }
    if (laidOut.legend.place == LegendLayout::Place::Above) {
        // The axes give up the top of their height to a legend above them that needs it; rows sized
        // in print take the new height.
        const int height = legend->naturalSize().height();
        if (auto note = legendAboveCutNote(s, height, pad))
            laidOut.notes.push_back(std::move(*note));
        if (const auto lowered = axesLoweredForLegend(s, height, pad)) {
            model.settings.axes = *lowered;
            canvas.setAxesFraction(*lowered);
            laidOut.request.axes = pixelBox(canvas.axesPixels());
            askRows(model.settings, model.rows);
            applyRows(model, layOutRows(model.rows));
            rowsMoved = true;
        }
    }
    std::vector<PlacedName> settled = placed;
    if (rowsMoved) {
        // The names are placed again for the rows' new heights; one that finds no room there keeps
        // its place across its row.
        names->setRows(model.marks);
        FigureCanvas::setOrientedRange(canvas.yAxis, model.y_range.lower, model.y_range.upper);
        useScaleTicks(canvas, model);
        const std::vector<PlacedName> again = names->place(inLegend);
        const NameRequest now = names->request(inLegend);
        for (std::size_t i = 0; i < settled.size() && i < again.size(); ++i) {
            if (settled[i].place == NamePlace::Legend)
                continue;
            if (again[i].place != NamePlace::Legend) {
                settled[i] = again[i];
            } else {
                const DrawnRow& row = now.rows[now.names[i].row];
                settled[i].box.top = (row.top + row.bottom - settled[i].box.height) / 2;
            }
        }
    }
    names->settle(settled);
    if (auto note = closeRowsNote(model, *names))
        laidOut.notes.push_back(std::move(*note));
    return laidOut;
}

void drawLaidOutFigure(FigureModel model, const FigureLayout& laidOut, FigureCanvas& canvas)
{
    if (!model.has_pattern || !laidOut.names)
        return;
    const FigureSettings& s = model.settings;
    const LegendPens pens = legendPens(model);
    QCPAxisRect* rect = canvas.axisRect();
    // The layers keep their angles alive: the shown figure outlives the pattern it was drawn
    // from. Angles the model shares are taken as they are; others are copied.
    std::shared_ptr<const std::vector<double>> angles = model.angles;
    if (!angles || angles->data() != model.observed.x.data() || angles->size() != model.observed.x.size()) {
        auto copy = std::make_shared<std::vector<double>>();
        reserveOnHugePages(*copy, model.observed.x.size());
        copy->assign(model.observed.x.begin(), model.observed.x.end());
        angles = std::move(copy);
    }
    const auto observed = sharedValues(std::move(model.observed.y));
    const auto calculated = sharedValues(std::move(model.calculated.y));
    const auto difference = sharedValues(std::move(model.difference.y));
    new MarkerLayer(rect, {angles, observed}, pens.observed, pens.marker.size());
    new CurveLayer(rect, {angles, calculated}, pens.calculated);
    new CurveLayer(rect, {angles, difference}, pens.difference);
    if (s.magnification)
        new MagnificationMarker(rect, *s.magnification, figureFont(s.font_family, s.font_size_legend));
    new ReflectionMarks(rect, model.marks, pointsToFigurePixels(s.mark_width));
    PhaseLabels* names = laidOut.names;
    if (s.legend_position == LegendPosition::Auto) {
        // The curves' values are the layers'; the model keeps the rest.
        FigureModel kept = std::move(model);
        kept.observed = kept.calculated = kept.difference = {};
        canvas.setLegendPlacement([&canvas, names, home = laidOut.legend, pad = qRound(laidOut.request.pad),
                                   request = laidOut.request,
                                   shown = ShownFigure{std::move(kept), angles, observed, calculated, difference}] {
            placeLegendForView(canvas, shown, *names, home, request, pad);
        });
    }
    // The names above everything else in the axes.
    names->moveToTop();
}

FigureModel laidOutFigure(FigureModel model)
{
    FigureCanvas canvas;
    layOutFigure(model, canvas);
    return model;
}

std::vector<std::string> buildFigure(FigureModel model, FigureCanvas& canvas)
{
    FigureLayout laidOut = layOutFigure(model, canvas);
    drawLaidOutFigure(std::move(model), laidOut, canvas);
    return std::move(laidOut.notes);
}

}  // namespace velquin
