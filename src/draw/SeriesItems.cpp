#include "draw/SeriesItems.h"

#include "base/HugePages.h"
#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FontResolver.h"
#include "draw/MathTextQt.h"
#include "draw/SeriesLayers.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velquin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The colour bar's width and its distance from the axes, as shares of the figure's width.
constexpr double kColorBarWidthShare = 0.025;
constexpr double kColorBarGapShare = 0.02;
constexpr int kColorBarTicks = 5;
constexpr double kLineWidthPx = 1.0;
constexpr double kFramePt = 0.8;

QColor qColor(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

void drawText(QCPPainter* painter, const QTextDocument& document)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(painter, context);
}

// The value of a curve at an angle between its points, or NaN outside them or beside a gap.
double between(const std::vector<double>& angle, const std::vector<double>& value, double at)
{
    const auto it = std::lower_bound(angle.begin(), angle.end(), at);
    if (it == angle.begin() || it == angle.end())
        return kNaN;
    const std::size_t i = std::size_t(it - angle.begin());
    const double a0 = angle[i - 1], a1 = angle[i];
    if (!(a1 > a0))
        return value[i];
    return value[i - 1] + (value[i] - value[i - 1]) * (at - a0) / (a1 - a0);
}

// Percent back from a colour-scale value (the square root scale squares it again).
double percentOf(const SeriesSettings& series, double level)
{
    return series.intensity == SeriesIntensity::Linear ? level : std::copysign(level * level, level);
}

}  // namespace

SeriesMapLayer::SeriesMapLayer(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model)
    : AxesLayer(axisRect, QCP::aePlottables), model_(std::move(model))
{
}

void SeriesMapLayer::draw(QCPPainter* painter)
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    QCPAxis* y = axisRect_->axis(QCPAxis::atLeft);
    const QRect rect = axisRect_->rect();
    // As many image pixels as the output has device pixels: a 600 dpi export is as sharp as its curves.
    const double scale = std::max(1.0, painter->transform().m11());
    const int width = std::max(1, int(std::ceil(rect.width() * scale)));
    const int height = std::max(1, int(std::ceil(rect.height() * scale)));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);

    std::vector<double> columnAngle(std::size_t(width), 0.0);
    for (int c = 0; c < width; ++c)
        columnAngle[std::size_t(c)] = x->pixelToCoord(rect.left() + (c + 0.5) / scale);
    std::vector<double> highest(static_cast<std::size_t>(width));
    for (const SeriesEntry& entry : model_->entries) {
        const double top = (y->coordToPixel(entry.band.high) - rect.top()) * scale;
        const double bottom = (y->coordToPixel(entry.band.low) - rect.top()) * scale;
        int firstRow = int(std::lround(std::min(top, bottom)));
        int endRow = int(std::lround(std::max(top, bottom)));
        if (endRow == firstRow)
            ++endRow;  // a band thinner than a pixel still shows
        firstRow = std::max(firstRow, 0);
        endRow = std::min(endRow, height);
        if (firstRow >= endRow)
            continue;

        const SeriesProfile& profile = *entry.member.profile;
        std::fill(highest.begin(), highest.end(), -std::numeric_limits<double>::infinity());
        for (std::size_t i = 0; i < profile.angle.size(); ++i) {
            const double px = (x->coordToPixel(profile.angle[i]) - rect.left()) * scale;
            if (!(px >= 0 && px < width) || !std::isfinite(profile.value[i]))
                continue;
            double& cell = highest[std::size_t(px)];
            cell = std::max(cell, profile.value[i]);
        }
        const bool ascending = std::is_sorted(profile.angle.begin(), profile.angle.end());
        QRgb* rows = reinterpret_cast<QRgb*>(image.scanLine(firstRow));
        for (int c = 0; c < width; ++c) {
            double value = highest[std::size_t(c)];
            if (!std::isfinite(value))
                value = ascending ? between(profile.angle, profile.value, columnAngle[std::size_t(c)]) : kNaN;
            rows[c] = qColor(model_->colorMap->at(model_->level(entry, value))).rgb();
        }
        for (int r = firstRow + 1; r < endRow; ++r)
            std::copy(rows, rows + width, reinterpret_cast<QRgb*>(image.scanLine(r)));
    }
    painter->drawImage(QRectF(rect), image);
}

BesideAxes::BesideAxes(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model, const QFont& font,
                       std::unique_ptr<QTextDocument> title)
    : QCPLayerable(axisRect->parentPlot()), axisRect_(axisRect), model_(std::move(model)), font_(font),
      title_(std::move(title))
{
}

BesideAxes::~BesideAxes() = default;

void BesideAxes::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeAxes);
}

ColorBar::ColorBar(QCPAxisRect* axisRect, const std::shared_ptr<const SeriesFigureModel>& model, const QFont& tickFont,
                   const QFont& titleFont)
    : BesideAxes(axisRect, model, tickFont,
                 mathTextDocument(QString::fromStdString(colorBarTitle(model->series)), titleFont))
{
}

void ColorBar::draw(QCPPainter* painter)
{
    const QRect axes = axisRect_->rect();
    const double figureWidth = model_->settings.width_px;
    const QRectF bar(axes.right() + 1 + kColorBarGapShare * figureWidth, axes.top(),
                     std::max(4.0, kColorBarWidthShare * figureWidth), axes.height());
    const AxisRange levels = model_->levels;
    const double scale = std::max(1.0, painter->transform().m11());
    const int rows = std::max(1, int(std::ceil(bar.height() * scale)));
    QImage strip(1, rows, QImage::Format_RGB32);
    for (int r = 0; r < rows; ++r)
        strip.setPixel(0, r, qColor(model_->colorMap->at(1.0 - (r + 0.5) / rows)).rgb());
    painter->drawImage(bar, strip);

    QPen frame(Qt::black, pointsToFigurePixels(kFramePt));
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(bar);

    // Ticks at round percents between the ends, labelled as percent.
    const QFontMetricsF metrics(font_);
    painter->setFont(font_);
    const double lowPercent = percentOf(model_->series, levels.lower);
    const double highPercent = percentOf(model_->series, levels.upper);
    double widest = 0;
    for (const double percent : roundTicks(lowPercent, highPercent, kColorBarTicks)) {
        const double level = model_->series.intensity == SeriesIntensity::Linear
                                 ? percent
                                 : std::copysign(std::sqrt(std::abs(percent)), percent);
        const double t = (level - levels.lower) / (levels.upper - levels.lower);
        const double py = bar.bottom() - t * bar.height();
        const double tick = pointsToFigurePixels(3.5);
        painter->drawLine(QLineF(bar.right(), py, bar.right() + tick, py));
        const QString label = QString::number(percent, 'g', 6);
        widest = std::max(widest, metrics.horizontalAdvance(label));
        painter->drawText(QPointF(bar.right() + tick * 1.5, py + metrics.capHeight() / 2), label);
    }
    const QSizeF size = title_->size();
    painter->save();
    painter->translate(bar.right() + pointsToFigurePixels(3.5) * 1.5 + widest + metrics.height() / 3,
                       bar.center().y() + size.width() / 2);
    painter->rotate(-90);
    drawText(painter, *title_);
    painter->restore();
}

WaterfallLabels::WaterfallLabels(QCPAxisRect* axisRect, const std::shared_ptr<const SeriesFigureModel>& model,
                                 const QFont& font)
    : BesideAxes(axisRect, model, font, mathTextDocument(QString::fromStdString(model->series.title), font))
{
}

void WaterfallLabels::draw(QCPPainter* painter)
{
    QCPAxis* y = axisRect_->axis(QCPAxis::atLeft);
    const QRect axes = axisRect_->rect();
    const QFontMetricsF metrics(font_);
    const double left = axes.right() + 1 + metrics.height() / 3;
    painter->setFont(font_);
    painter->setPen(Qt::black);
    // From the top curve down, each label where its curve ends, unless it would touch the last one drawn.
    double lastDrawn = -std::numeric_limits<double>::infinity();
    for (auto it = model_->entries.rbegin(); it != model_->entries.rend(); ++it) {
        const std::vector<double>& values = it->member.profile->value;
        const auto end = std::find_if(values.rbegin(), values.rend(), [](double v) { return std::isfinite(v); });
        if (end == values.rend())
            continue;
        const double py = y->coordToPixel(*end * it->factor + it->offset);
        if (py < axes.top() || py > axes.bottom() || py - lastDrawn < metrics.height())
            continue;
        // Darkened, so that the light end of a colour map still reads on white.
        painter->setPen(qColor(it->color).darker(140));
        painter->drawText(QPointF(left, py + metrics.capHeight() / 2),
                          QString::fromStdString(it->member.pattern.label.text));
        lastDrawn = py;
    }
    if (!model_->series.title.empty()) {
        painter->save();
        painter->translate(left, axes.top() - title_->size().height());
        drawText(painter, *title_);
        painter->restore();
    }
}

void drawSeriesFigure(SeriesFigureModel model, FigureCanvas& canvas)
{
    const FigureSettings& s = model.settings;
    setUpFrame(canvas, s, model.x_range, model.y_range, model.x_title,
               model.series.kind == SeriesKind::Map ? model.series.title : model.y_title);
    QCPAxisRect* rect = canvas.axisRect();
    const QFont tickFont = figureFont(s.font_family, s.font_size_ticks);
    const QFont titleFont = figureFont(s.font_family, s.font_size_axes);
    if (model.series.kind == SeriesKind::Map) {
        auto shared = std::make_shared<const SeriesFigureModel>(std::move(model));
        new SeriesMapLayer(rect, shared);
        new ColorBar(rect, shared, tickFont, titleFont);
        return;
    }
    for (const SeriesEntry& entry : model.entries) {
        const SeriesProfile& profile = *entry.member.profile;
        auto angles = std::make_shared<const std::vector<double>>(profile.angle);
        const auto shifted = [&](const std::vector<double>& values) {
            std::vector<double> y(values.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                y[i] = values[i] * entry.factor + entry.offset;
            return y;
        };
        new CurveLayer(rect, {angles, shifted(profile.value)}, QPen(qColor(entry.color), kLineWidthPx));
        if (model.series.calculated && !profile.calculated.empty())
            new CurveLayer(rect, {angles, shifted(profile.calculated)}, QPen(Qt::black, kLineWidthPx, Qt::DashLine));
    }
    new WaterfallLabels(rect, std::make_shared<const SeriesFigureModel>(std::move(model)),
                        figureFont(s.font_family, s.font_size_legend));
}

}  // namespace velquin
