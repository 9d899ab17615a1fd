// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/SeriesItems.h"

#include "base/HugePages.h"
#include "draw/CurveLayers.h"
#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FontResolver.h"
#include "series/LabelThinning.h"
#include "series/ReadableColor.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace velquin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The colour bar's width and its distance from the axes, as shares of the figure's width.
constexpr double kColorBarWidthShare = 0.025;
constexpr double kColorBarGapShare = 0.02;
constexpr int kColorBarTicks = 5;
constexpr double kFramePt = 0.8;
constexpr double kTickPt = 3.5;
// Kept free between what stands beside the axes and the figure's edge.
constexpr double kEdgePt = 2.0;
// The axes keep at least this share of their width and height, however long the text beside them.
constexpr double kLeastAxesShare = 0.35;

double tickLength()
{
    return pointsToFigurePixels(kTickPt);
}

QColor qColor(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

// A picture drawn pixel for pixel: in a PDF kept lossless rather than JPEG-compressed, whose
// blocks would blur the map's sharp bands.
void drawPixels(QCPPainter* painter, const QRectF& area, const QImage& image)
{
    painter->save();
    painter->setRenderHint(QPainter::LosslessImageRendering);
    painter->drawImage(area, image);
    painter->restore();
}

// The minus sign typesetters use, for the colour bar's negative ticks.
constexpr char32_t kMinusSign = 0x2212;

// The value of a curve at an angle between its points, or NaN outside them or beside a gap,
// where `i` is the first point at or after the angle (std::lower_bound's answer).
double betweenAt(const std::vector<double>& angle, const std::vector<double>& value, double at, std::size_t i)
{
    if (i == 0 || i == angle.size())
        return kNaN;
    const double a0 = angle[i - 1], a1 = angle[i];
    if (!(a1 > a0))
        return value[i];
    return value[i - 1] + (value[i] - value[i - 1]) * (at - a0) / (a1 - a0);
}

double between(const std::vector<double>& angle, const std::vector<double>& value, double at)
{
    return betweenAt(angle, value, at, std::size_t(std::lower_bound(angle.begin(), angle.end(), at) - angle.begin()));
}

// std::lower_bound's answer for finite `at` in finite ascending angles, looked for from `near`,
// the answer for the column before: the columns' angles move one way, so it is there or a few
// points on, and a long way off it is searched for as std::lower_bound searches.
std::size_t lowerBoundNear(const std::vector<double>& angle, double at, std::size_t near)
{
    constexpr int kSteps = 8;
    std::size_t i = std::min(near, angle.size());
    int steps = 0;
    if (i == angle.size() || at <= angle[i]) {
        for (; i > 0 && !(angle[i - 1] < at); --i)
            if (++steps > kSteps)
                return std::size_t(std::lower_bound(angle.begin(), angle.end(), at) - angle.begin());
        return i;
    }
    for (; i < angle.size() && angle[i] < at; ++i)
        if (++steps > kSteps)
            return std::size_t(std::lower_bound(angle.begin(), angle.end(), at) - angle.begin());
    return i;
}

// The horizontal pixel of an angle, as QCPAxis::coordToPixel computes it for a linear axis, to the
// last bit, without its call and checks for each of a series' millions of points.
class ColumnPixels {
public:
    explicit ColumnPixels(const QCPAxis* axis)
        : axis_(axis), linear_(axis->scaleType() == QCPAxis::stLinear), reversed_(axis->rangeReversed()),
          range_(axis->range()), width_(axis->axisRect()->width()), left_(axis->axisRect()->left())
    {
    }
    double operator()(double value) const
    {
        if (!linear_)
            return axis_->coordToPixel(value);
        return reversed_ ? (range_.upper - value) / range_.size() * width_ + left_
                         : (value - range_.lower) / range_.size() * width_ + left_;
    }

private:
    const QCPAxis* axis_;
    bool linear_, reversed_;
    QCPRange range_;
    int width_, left_;
};

// Percent back from a colour-scale value (the square root scale squares it again).
double percentOf(const SeriesSettings& series, double level)
{
    return series.intensity == SeriesIntensity::Linear ? level : std::copysign(level * level, level);
}

}  // namespace

SeriesMapLayer::SeriesMapLayer(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model,
                               const SeriesMapLayer* earlier)
    : AxesLayer(axisRect, QCP::aePlottables), model_(std::move(model)), earlier_(earlier ? earlier->kept_ : nullptr)
{
}

void SeriesMapLayer::draw(QCPPainter* painter)
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    QCPAxis* y = axisRect_->axis(QCPAxis::atLeft);
    // The image spans exactly the pixels the axes' ranges map to, so it meets the frame on all sides.
    const double left = std::min(x->coordToPixel(x->range().lower), x->coordToPixel(x->range().upper));
    const double right = std::max(x->coordToPixel(x->range().lower), x->coordToPixel(x->range().upper));
    const double top = std::min(y->coordToPixel(y->range().lower), y->coordToPixel(y->range().upper));
    const double bottom = std::max(y->coordToPixel(y->range().lower), y->coordToPixel(y->range().upper));
    // As many image pixels as the output has device pixels: a 600 dpi export is as sharp as its
    // curves. In PDF and SVG, as many as the export asks (at least 300 per inch).
    const auto* canvas = qobject_cast<const FigureCanvas*>(mParentPlot);
    const ImageKey key{QRectF(left, top, right - left, bottom - top),
                       canvas ? canvas->imageScale(*painter) : std::max(1.0, painter->transform().m11()),
                       x->range(),
                       y->range(),
                       x->rangeReversed(),
                       y->rangeReversed()};
    if (!kept_ || !(key == kept_->key)) {
        kept_ = image(key);
        // The earlier map served the first image; held longer, it would keep its series in memory.
        earlier_.reset();
    }
    drawPixels(painter, key.area, kept_->image);
}

std::shared_ptr<const SeriesMapLayer::MapImage> SeriesMapLayer::image(const ImageKey& key) const
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    QCPAxis* y = axisRect_->axis(QCPAxis::atLeft);
    const QRectF& area = key.area;
    const double scale = key.scale;
    const int width = std::max(1, int(std::ceil(area.width() * scale)));
    const int height = std::max(1, int(std::ceil(area.height() * scale)));
    const std::vector<SeriesEntry>& entries = model_->entries;

    // Bands thinner than a pixel share rows, and each row shows the last of its patterns in the
    // series' order: the rows go to the patterns from the last, each taking those no later one
    // took, so that of twenty thousand patterns on six hundred rows only those that show count.
    auto made = std::make_shared<MapImage>();
    made->key = key;
    made->model = model_;
    made->rowEntry.assign(std::size_t(height), -1);
    for (std::size_t e = entries.size(); e-- > 0;) {
        const double bandTop = (y->coordToPixel(entries[e].band.high) - area.top()) * scale;
        const double bandBottom = (y->coordToPixel(entries[e].band.low) - area.top()) * scale;
        int firstRow = int(std::lround(std::min(bandTop, bandBottom)));
        int endRow = int(std::lround(std::max(bandTop, bandBottom)));
        if (endRow == firstRow)
            ++endRow;  // a band thinner than a pixel still shows
        for (int r = std::max(firstRow, 0); r < std::min(endRow, height); ++r)
            if (made->rowEntry[std::size_t(r)] < 0)
                made->rowEntry[std::size_t(r)] = int(e);
    }

    // A row of the earlier map holds the same pixels where its pattern's curve, scale and the
    // colouring are the same as those of the row's pattern now.
    const MapImage* earlier = earlier_.get();
    const SeriesFigureModel* before = earlier ? earlier->model.get() : nullptr;
    const bool sameColouring = earlier && earlier->key == key && before->colorMap == model_->colorMap &&
                               before->levels.lower == model_->levels.lower &&
                               before->levels.upper == model_->levels.upper &&
                               before->series.intensity == model_->series.intensity;
    const auto sameRow = [&](int r) {
        const int now = made->rowEntry[std::size_t(r)];
        const int then = earlier->rowEntry[std::size_t(r)];
        if (now < 0 || then < 0)
            return now == then;
        const SeriesEntry& a = entries[std::size_t(now)];
        const SeriesEntry& b = before->entries[std::size_t(then)];
        return a.member.profile == b.member.profile && a.factor == b.factor;
    };
    // Which rows each pattern fills anew.
    std::vector<std::vector<int>> rowsOf(entries.size());
    if (sameColouring) {
        made->image = earlier->image.copy();
    } else {
        made->image = QImage(width, height, QImage::Format_RGB32);
        made->image.fill(Qt::white);
    }
    for (int r = 0; r < height; ++r) {
        if (sameColouring && sameRow(r))
            continue;
        if (const int e = made->rowEntry[std::size_t(r)]; e >= 0)
            rowsOf[std::size_t(e)].push_back(r);
        else if (sameColouring)
            std::fill_n(reinterpret_cast<QRgb*>(made->image.scanLine(r)), width, QColor(Qt::white).rgb());
    }

    std::vector<double> columnAngle(std::size_t(width), 0.0);
    for (int c = 0; c < width; ++c)
        columnAngle[std::size_t(c)] = x->pixelToCoord(area.left() + (c + 0.5) / scale);
    std::vector<double> highest(static_cast<std::size_t>(width));
    const ColumnPixels columnPixel(x);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::vector<int>& rows = rowsOf[e];
        if (rows.empty())
            continue;
        const SeriesEntry& entry = entries[e];
        const SeriesProfile& profile = *entry.member.profile;
        std::fill(highest.begin(), highest.end(), -std::numeric_limits<double>::infinity());
        for (std::size_t i = 0; i < profile.angle.size(); ++i) {
            const double px = (columnPixel(profile.angle[i]) - area.left()) * scale;
            if (!(px >= 0 && px < width) || !std::isfinite(profile.value[i]))
                continue;
            double& cell = highest[std::size_t(px)];
            cell = std::max(cell, profile.value[i]);
        }
        const bool ascending = std::is_sorted(profile.angle.begin(), profile.angle.end());
        // Finite angles in order: each column's neighbours are found from the last column's.
        const bool finite = ascending && std::all_of(profile.angle.begin(), profile.angle.end(),
                                                     [](double a) { return std::isfinite(a); });
        std::size_t near = 0;
        QRgb* row = reinterpret_cast<QRgb*>(made->image.scanLine(rows.front()));
        for (int c = 0; c < width; ++c) {
            double value = highest[std::size_t(c)];
            if (!std::isfinite(value)) {
                const double at = columnAngle[std::size_t(c)];
                if (finite && std::isfinite(at)) {
                    near = lowerBoundNear(profile.angle, at, near);
                    value = betweenAt(profile.angle, profile.value, at, near);
                } else {
                    value = ascending ? between(profile.angle, profile.value, at) : kNaN;
                }
            }
            const Rgb color = model_->colorMap->at(model_->level(entry, value));
            row[c] = qRgb(color.red, color.green, color.blue);  // as QColor(color).rgb() gives it
        }
        for (std::size_t k = 1; k < rows.size(); ++k)
            std::copy(row, row + width, reinterpret_cast<QRgb*>(made->image.scanLine(rows[k])));
    }
    return made;
}

BesideAxes::BesideAxes(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model, const QFont& font,
                       const QString& title, const QFont& titleFont)
    : QCPLayerable(axisRect->parentPlot()), axisRect_(axisRect), model_(std::move(model)), font_(font),
      title_(std::make_unique<FigureText>(title, titleFont))
{
}

BesideAxes::~BesideAxes() = default;

void BesideAxes::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeAxes);
}

const FigureText& BesideAxes::plainText(const QString& text) const
{
    std::unique_ptr<FigureText>& kept = texts_[text];
    if (!kept)
        kept = std::make_unique<FigureText>(text, font_, true);
    return *kept;
}

ColorBar::ColorBar(QCPAxisRect* axisRect, const std::shared_ptr<const SeriesFigureModel>& model, const QFont& tickFont,
                   const QFont& titleFont)
    : BesideAxes(axisRect, model, tickFont, QString::fromStdString(colorBarTitle(model->series)), titleFont)
{
}

QRectF ColorBar::barBeside(double axesRight, double top, double height) const
{
    const double figureWidth = model_->settings.width_px;
    return {axesRight + 1 + kColorBarGapShare * figureWidth, top, std::max(4.0, kColorBarWidthShare * figureWidth),
            height};
}

std::vector<std::pair<double, QString>> ColorBar::ticks() const
{
    std::vector<std::pair<double, QString>> ticks;
    const double lowPercent = percentOf(model_->series, model_->levels.lower);
    const double highPercent = percentOf(model_->series, model_->levels.upper);
    const bool minusSign = model_->settings.minus_sign && QFontMetricsF(font_).inFontUcs4(kMinusSign);
    for (const double percent : roundTicks(lowPercent, highPercent, kColorBarTicks)) {
        QString label = QString::number(percent, 'g', 6);
        if (minusSign)
            label.replace(QLatin1Char('-'), QChar(kMinusSign));
        ticks.emplace_back(percent, label);
    }
    return ticks;
}

double ColorBar::widestTickLabel() const
{
    double widest = 0;
    for (const auto& [percent, label] : ticks())
        widest = std::max(widest, plainText(label).extent().width());
    return widest;
}

double ColorBar::reachRight(const QRect& /*axes*/) const
{
    const QRectF bar = barBeside(0, 0, 1);
    return bar.right() + tickLength() * 1.5 + widestTickLabel() + QFontMetricsF(font_).height() / 3 +
           title_->extent().height();
}

void ColorBar::draw(QCPPainter* painter)
{
    const QRect axes = axisRect_->rect();
    const QRectF bar = barBeside(axes.right(), axes.top(), axes.height());
    const AxisRange levels = model_->levels;
    const auto* canvas = qobject_cast<const FigureCanvas*>(mParentPlot);
    const double scale = canvas ? canvas->imageScale(*painter) : std::max(1.0, painter->transform().m11());
    const int rows = std::max(1, int(std::ceil(bar.height() * scale)));
    QImage strip(1, rows, QImage::Format_RGB32);
    for (int r = 0; r < rows; ++r)
        strip.setPixel(0, r, qColor(model_->colorMap->at(1.0 - (r + 0.5) / rows)).rgb());
    drawPixels(painter, bar, strip);

    QPen frame(Qt::black, pointsToFigurePixels(kFramePt));
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(bar);

    // Ticks at round percents between the ends, labelled as percent.
    const double tick = tickLength();
    for (const auto& [percent, label] : ticks()) {
        const double level = model_->series.intensity == SeriesIntensity::Linear
                                 ? percent
                                 : std::copysign(std::sqrt(std::abs(percent)), percent);
        const double t = (level - levels.lower) / (levels.upper - levels.lower);
        const double py = bar.bottom() - t * bar.height();
        painter->setPen(frame);
        painter->drawLine(QLineF(bar.right(), py, bar.right() + tick, py));
        plainText(label).draw(painter, QPointF(bar.right() + tick * 1.5, py), Qt::AlignLeft | Qt::AlignVCenter,
                              Qt::black);
    }
    // The title turned upwards beside the tick labels, centred on the bar.
    const QSizeF size = title_->size();
    painter->save();
    painter->translate(bar.right() + tick * 1.5 + widestTickLabel() + QFontMetricsF(font_).height() / 3,
                       bar.center().y() + size.width() / 2);
    painter->rotate(-90);
    title_->draw(painter, QPointF(0, 0), Qt::AlignLeft | Qt::AlignTop, Qt::black);
    painter->restore();
}

WaterfallLabels::WaterfallLabels(QCPAxisRect* axisRect, const std::shared_ptr<const SeriesFigureModel>& model,
                                 const QFont& font)
    : BesideAxes(axisRect, model, font, QString::fromStdString(model->series.title), font)
{
}

std::vector<WaterfallLabels::Written> WaterfallLabels::written(const QRect& axes) const
{
    // Where each curve ends, by the axis' own mapping: the label axis runs from its first value
    // at the bottom to its second at the top.
    const AxisRange range = model_->y_range;
    const auto pixelOf = [&](double v) {
        return axes.bottom() - (v - range.lower) / (range.upper - range.lower) * axes.height();
    };
    std::vector<double> heights;
    heights.reserve(model_->entries.size());
    for (auto it = model_->entries.rbegin(); it != model_->entries.rend(); ++it) {
        const std::vector<double>& values = it->member.profile->value;
        const auto end = std::find_if(values.rbegin(), values.rend(), [](double v) { return std::isfinite(v); });
        const double py = end == values.rend() ? kNaN : pixelOf(model_->height(*it, *end));
        heights.push_back(py >= axes.top() && py <= axes.bottom() ? py : kNaN);
    }
    // Where they would touch, every n-th of them from the last pattern (the top curve) down, and
    // the first pattern's in place of the n-th that would touch it.
    const double height = QFontMetricsF(font_).height();
    std::vector<std::size_t> kept;
    const std::size_t stride = labelStride(heights, height);
    for (std::size_t k = 0; k < heights.size(); k += stride)
        kept.push_back(k);
    if (const std::size_t first = heights.size() - 1; !heights.empty() && kept.back() != first) {
        while (kept.size() > 1 && !std::isnan(heights[kept.back()]) && !std::isnan(heights[first]) &&
               std::abs(heights[kept.back()] - heights[first]) < height)
            kept.pop_back();
        kept.push_back(first);
    }
    std::vector<Written> labels;
    for (std::size_t k : kept)
        if (!std::isnan(heights[k]))
            labels.push_back({&model_->entries[model_->entries.size() - 1 - k], heights[k]});
    return labels;
}

double WaterfallLabels::reachRight(const QRect& axes) const
{
    double widest = model_->series.title.empty() ? 0 : title_->extent().width();
    for (const Written& label : written(axes))
        widest = std::max(widest,
                          plainText(QString::fromStdString(label.entry->member.pattern.label.text)).extent().width());
    return 1 + labelGap() + widest;
}

double WaterfallLabels::reachAbove() const
{
    return model_->series.title.empty() ? 0 : title_->extent().height();
}

double WaterfallLabels::labelGap() const
{
    return QFontMetricsF(font_).height() / 3;
}

void WaterfallLabels::draw(QCPPainter* painter)
{
    const QRect axes = axisRect_->rect();
    const double left = axes.right() + 1 + labelGap();
    // Text the axes could not leave room for is cut short with an ellipsis rather than at the edge.
    const double room = std::max(0.0, model_->settings.width_px - 1 - left);
    for (const Written& label : written(axes)) {
        const QColor color = qColor(readableOnWhite(label.entry->color));
        const QString text = QString::fromStdString(label.entry->member.pattern.label.text);
        if (plainText(text).extent().width() <= room) {
            plainText(text).draw(painter, QPointF(left, label.height), Qt::AlignLeft | Qt::AlignVCenter, color);
            continue;
        }
        const FigureText cut(QFontMetricsF(font_).elidedText(text, Qt::ElideRight, room), font_, true);
        cut.draw(painter, QPointF(left, label.height), Qt::AlignLeft | Qt::AlignVCenter, color);
    }
    if (!model_->series.title.empty())
        title_->draw(painter, QPointF(left, axes.top()), Qt::AlignLeft | Qt::AlignBottom, Qt::black);
}

namespace {

// The map drawn on a canvas, if it shows one.
const SeriesMapLayer* earlierMap(const FigureCanvas& canvas)
{
    for (int i = 0; i < canvas.layerCount(); ++i)
        for (QCPLayerable* item : canvas.layer(i)->children())
            if (const auto* map = dynamic_cast<const SeriesMapLayer*>(item))
                return map;
    return nullptr;
}

// Moves the axes' edges in, where what stands beside them would reach past the figure's edge.
void makeRoom(FigureCanvas& canvas, double left, double right, double above)
{
    const QSize figure = canvas.figureSize();
    // One pixel more for the axes' edges, which fall on whole pixels.
    const double edge = pointsToFigurePixels(kEdgePt) + 1;
    AxesFraction axes = canvas.axesFraction();
    const double least = kLeastAxesShare * axes.width;
    if (const double leftShare = (left + edge) / figure.width(); leftShare > axes.left) {
        const double moved = std::min(leftShare - axes.left, axes.width - least);
        axes.left += moved;
        axes.width -= moved;
    }
    if (const double rightShare = (right + edge) / figure.width(); axes.left + axes.width > 1 - rightShare)
        axes.width = std::max(least, 1 - rightShare - axes.left);
    if (const double aboveShare = (above + edge) / figure.height(); axes.bottom + axes.height > 1 - aboveShare)
        axes.height = std::max(kLeastAxesShare * axes.height, 1 - aboveShare - axes.bottom);
    if (axes != canvas.axesFraction())
        canvas.setAxesFraction(axes);
}

// The map's label axis by name: each written name at its pattern's place, every n-th where they
// would touch. Returns how far the names and the axis title reach left of the axes.
double nameLabelAxis(FigureCanvas& canvas, const SeriesFigureModel& model, const QFont& tickFont,
                     const QFont& titleFont)
{
    const QFontMetricsF metrics(tickFont);
    const AxisRange range = model.y_range;
    const double pixelsPerUnit = canvas.axesPixels().height() / std::abs(range.upper - range.lower);
    std::vector<double> positions;
    for (const SeriesEntry& entry : model.entries)
        positions.push_back(entry.member.pattern.position * pixelsPerUnit);
    const std::size_t stride = labelStride(positions, metrics.height());
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    double widest = 0;
    for (std::size_t i = 0; i < model.entries.size(); i += stride) {
        const SeriesPattern& pattern = model.entries[i].member.pattern;
        const QString name = QString::fromStdString(pattern.label.text);
        ticker->addTick(pattern.position, name);
        widest = std::max(widest, metrics.horizontalAdvance(name));
    }
    canvas.yAxis->setTicker(ticker);
    const double titleHeight = model.series.title.empty() ? 0 : QFontMetricsF(titleFont).height();
    const QCPAxis* axis = canvas.yAxis;
    return axis->offset() + axis->tickLengthOut() + axis->tickLabelPadding() + widest + axis->labelPadding() +
           titleHeight;
}

}  // namespace

void drawSeriesFigure(SeriesFigureModel model, FigureCanvas& canvas, const FigureCanvas* earlier)
{
    const FigureSettings& s = model.settings;
    setUpFrame(canvas, s, model.x_range, model.y_range, model.x_title,
               model.series.kind == SeriesKind::Map ? model.series.title : model.y_title);
    QCPAxisRect* rect = canvas.axisRect();
    const QFont tickFont = figureFont(s.font_family, s.font_size_ticks);
    const QFont titleFont = figureFont(s.font_family, s.font_size_axes);
    if (model.series.kind == SeriesKind::Map) {
        const double left = model.by_name ? nameLabelAxis(canvas, model, tickFont, titleFont) : 0;
        auto shared = std::make_shared<const SeriesFigureModel>(std::move(model));
        new SeriesMapLayer(rect, shared, earlier ? earlierMap(*earlier) : nullptr);
        makeRoom(canvas, left, (new ColorBar(rect, shared, tickFont, titleFont))->reachRight(canvas.axesPixels()), 0);
        return;
    }
    // The curves' width setting: thin enough at a column's size for many curves to stay apart.
    const double lineWidth = pointsToFigurePixels(s.line_width);
    for (const SeriesEntry& entry : model.entries) {
        const SeriesProfile& profile = *entry.member.profile;
        auto angles = std::make_shared<const std::vector<double>>(profile.angle);
        const auto shifted = [&](const std::vector<double>& values) {
            std::vector<double> y(values.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                y[i] = model.height(entry, values[i]);
            return y;
        };
        // A curve too light to read on white is darkened as its label is.
        new CurveLayer(rect, {angles, sharedValues(shifted(profile.value))},
                       QPen(qColor(readableOnWhite(entry.color)), lineWidth));
        if (model.series.calculated && !profile.calculated.empty())
            new CurveLayer(rect, {angles, sharedValues(shifted(profile.calculated))},
                           QPen(Qt::black, lineWidth, Qt::DashLine));
    }
    const auto* labels = new WaterfallLabels(rect, std::make_shared<const SeriesFigureModel>(std::move(model)),
                                             figureFont(s.font_family, s.font_size_legend));
    makeRoom(canvas, 0, labels->reachRight(canvas.axesPixels()), labels->reachAbove());
}

}  // namespace velquin
