/*
 * Turns a finished FigureModel into axes, titles, plotted series, reflection marks and a legend on
 * a FigureCanvas. buildFigure sets the figure size and axes rectangle, then the axis styles and
 * ranges, and adds data only when the model has a pattern. The legend comes last, since its spot
 * is worked out from the axes rectangle in pixels and the size its own entries ask for. Line
 * widths, tick lengths and font sizes are given in points and converted by pointsToFigurePixels,
 * so they follow the one figure resolution.
 */
#include "plot/FigureBuilder.h"

#include "plot/FigureCanvas.h"
#include "plot/FigureItems.h"
#include "plot/FontResolver.h"
#include "plot/LegendPlacement.h"

#include <cmath>

namespace velquin {

namespace {

// Styling in points, drawn at the figure's resolution.
constexpr double kLineWidthPt = 1.0;
constexpr double kAxisWidthPt = 0.8;
constexpr double kTickLengthPt = 3.5;
constexpr double kMarkerAreaPt2 = 10.0;  // "+" markers of 10 square points

QColor color(const std::string& text)
{
    return QColor(QString::fromStdString(text));
}

// The four axes together form the frame. With `labelled` false an axis keeps its line but shows
// neither numbers nor ticks, as its tick length becomes 0.
void styleAxis(QCPAxis* axis, const QFont& tickFont, bool labelled)
{
    // The square cap runs half a pen width past each end of the line, which closes the corners
    // where two axes meet.
    const QPen pen(Qt::black, pointsToFigurePixels(kAxisWidthPt), Qt::SolidLine, Qt::SquareCap);
    axis->setVisible(true);
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    axis->setSubTicks(false);
    axis->grid()->setVisible(false);
    axis->setTickLabelFont(tickFont);
    axis->setTickLabelColor(Qt::black);
    axis->setTickLabels(labelled);
    const int tick = qRound(pointsToFigurePixels(kTickLengthPt));
    // The first length points into the axes, the second outwards. 3.5 points are 4.86 pixels at
    // 100 dpi, rounded to 5.
    axis->setTickLength(0, labelled ? tick : 0);
    axis->setOffset(0);
    axis->setPadding(0);
}

// Needs s.x to be at least as long as s.y. The `false` says that the points may be out of order,
// so the container sorts them by angle; the observed markers may come unsorted, and no line joins
// them that the sort could change.
void setSeries(QCPGraph* graph, const DataSeries& s)
{
    QVector<QCPGraphData> data(static_cast<qsizetype>(s.y.size()));
    for (std::size_t i = 0; i < s.y.size(); ++i)
        data[static_cast<qsizetype>(i)] = QCPGraphData(s.x[i], s.y[i]);
    graph->data()->set(data, false);
}

// The running index is the curve's sort key, so the points are in order by construction (`true`)
// and stay joined in file order even where the angle goes back.
void setSeries(QCPCurve* curve, const DataSeries& s)
{
    QVector<QCPCurveData> data(static_cast<qsizetype>(s.y.size()));
    for (std::size_t i = 0; i < s.y.size(); ++i)
        data[static_cast<qsizetype>(i)] = QCPCurveData(double(i), s.x[i], s.y[i]);
    curve->data()->set(data, true);
}

// A curve joins its points in file order; a graph is the fast path when the angles already ascend.
void addCurve(FigureCanvas& canvas, const DataSeries& s, bool sorted, const QPen& pen)
{
    if (sorted) {
        QCPGraph* graph = canvas.addGraph();
        // Adaptive sampling would merge points that fall on the same pixels; without it the graph
        // draws the data as given.
        graph->setAdaptiveSampling(false);
        graph->setPen(pen);
        graph->setLineStyle(QCPGraph::lsLine);
        setSeries(graph, s);
        graph->removeFromLegend();
    } else {
        // The constructor registers the curve with the canvas, which then owns it, so it is not
        // deleted here.
        auto* curve = new QCPCurve(canvas.xAxis, canvas.yAxis);
        curve->setPen(pen);
        setSeries(curve, s);
        curve->removeFromLegend();
    }
}

// Only the observed and calculated series get an entry; the difference curve and the reflection
// marks have none. The pens and the marker must be those used for the series, or the icons would
// not match the plot.
void addLegend(FigureCanvas& canvas, const FigureModel& model, const QPen& observedPen,
               const QCPScatterStyle& marker, const QPen& calculatedPen)
{
    QCPLegend* legend = canvas.legend;
    const QFont font = figureFont(model.settings.font_family, model.settings.font_size_legend);
    const double fontPx = pointsToFigurePixels(model.settings.font_size_legend);
    legend->setVisible(true);
    legend->clearItems();
    legend->setFont(font);
    // An alpha of 204 out of 255 makes the background 80 percent opaque, so data under the legend
    // still shows faintly.
    legend->setBrush(QColor(255, 255, 255, 204));
    legend->setBorderPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
    // Icon, paddings and margins are multiples of the font's pixel size, so the legend keeps its
    // proportions. At 16 points the font is 22.2 pixels and the icon 44 by 16.
    legend->setIconSize(qRound(2 * fontPx), qRound(0.7 * fontPx));
    legend->setIconTextPadding(qRound(0.8 * fontPx));
    const int m = qRound(0.4 * fontPx);
    legend->setMargins(QMargins(m, m, m, m));
    legend->setRowSpacing(qRound(0.3 * fontPx));

    legend->addItem(new RichLegendItem(legend, QString::fromStdString(model.cmpd), font, {observedPen, marker}));
    legend->addItem(new RichLegendItem(legend, QString::fromUtf8(kRefinementLabel), font,
                                       {calculatedPen, QCPScatterStyle(QCPScatterStyle::ssNone)}));

    // Least overlap with the drawn data, computed in pixels of the fixed axes rectangle.
    const QSize size = legend->minimumOuterSizeHint();
    const QRect axes = canvas.axesPixels();
    const PixelBox axesBox{double(axes.left()), double(axes.top()), double(axes.width()), double(axes.height())};
    const double pad = 0.5 * fontPx;
    // The spot and the box must be worked out from the same size and pad, or the overlap would be
    // judged for another rectangle than the one used.
    const PixelBox box = legendBox(chooseLegendSpot(model, axesBox, size.width(), size.height(), pad), axesBox,
                                   size.width(), size.height(), pad);
    QCPLayoutInset* inset = canvas.axisRect()->insetLayout();
    inset->setInsetPlacement(0, QCPLayoutInset::ipFree);
    // Free placement takes fractions of the axis rectangle, not pixels: a box that starts 78
    // pixels into a frame 780 pixels wide gets x = 0.1.
    inset->setInsetRect(0, QRectF((box.left - axesBox.left) / axesBox.width, (box.top - axesBox.top) / axesBox.height,
                                  box.width / axesBox.width, box.height / axesBox.height));
}

}  // namespace

void buildFigure(const FigureModel& model, FigureCanvas& canvas)
{
    const FigureSettings& s = model.settings;
    canvas.setFigureSize(s.width_px, s.height_px);
    canvas.setAxesFraction({s.left, s.bottom, s.width, s.height});
    canvas.setFont(figureFont(s.font_family, s.font_size_ticks));

    const QFont tickFont = figureFont(s.font_family, s.font_size_ticks);
    styleAxis(canvas.xAxis, tickFont, true);
    styleAxis(canvas.yAxis, tickFont, true);
    styleAxis(canvas.xAxis2, tickFont, false);
    styleAxis(canvas.yAxis2, tickFont, false);
    // addLegend shows it again, so a figure without a pattern has no legend.
    canvas.legend->setVisible(false);

    // The lower end may be greater than the upper one, as the range fields are not put in order;
    // QCPAxis::setRange by itself would swap such ends.
    FigureCanvas::setOrientedRange(canvas.xAxis, model.x_range.lower, model.x_range.upper);
    FigureCanvas::setOrientedRange(canvas.yAxis, model.y_range.lower, model.y_range.upper);

    const QFont titleFont = figureFont(s.font_family, s.font_size_axes);
    new RichAxisTitle(canvas.xAxis, QString::fromUtf8(model.x_title.c_str()), titleFont);
    if (!model.y_title.empty())
        new RichAxisTitle(canvas.yAxis, QString::fromStdString(model.y_title), titleFont);

    if (model.has_pattern) {
        const double lineWidth = pointsToFigurePixels(kLineWidthPt);
        const QPen observedPen(color(model.observed.color), lineWidth);
        // The marker is given by area, so its side is the root: sqrt(10) = 3.16 points, or 4.39
        // pixels.
        const QCPScatterStyle marker(QCPScatterStyle::ssPlus, pointsToFigurePixels(std::sqrt(kMarkerAreaPt2)));

        QCPGraph* observed = canvas.addGraph();
        observed->setAdaptiveSampling(false);
        observed->setLineStyle(QCPGraph::lsNone);
        observed->setPen(observedPen);
        observed->setScatterStyle(marker);
        setSeries(observed, model.observed);
        observed->removeFromLegend();

        const QPen calculatedPen(color(model.calculated.color), lineWidth);
        addCurve(canvas, model.calculated, model.angles_sorted, calculatedPen);
        addCurve(canvas, model.difference, model.angles_sorted, QPen(color(model.difference.color), lineWidth));

        new ReflectionMarks(canvas.axisRect(), model.marks, lineWidth);
        addLegend(canvas, model, observedPen, marker, calculatedPen);
    }
}

}  // namespace velquin
