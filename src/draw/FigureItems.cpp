// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FigureItems.h"

#include "draw/FontResolver.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The dashed line where the magnified part starts.
constexpr double kMagnificationLinePt = 0.6;
}  // namespace

namespace velquin {

ReflectionMarks::ReflectionMarks(QCPAxisRect* axisRect, std::vector<MarkGroup> groups, double penWidth)
    : AxesLayer(axisRect, QCP::aePlottables), groups_(std::move(groups)), penWidth_(penWidth)
{
}

// Each group becomes one drawLines call with one pen. The vector is cleared and refilled from
// group to group, so the lines of one colour never reach the call of the next.
void ReflectionMarks::draw(QCPPainter* painter)
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    QCPAxis* y = axisRect_->axis(QCPAxis::atLeft);
    QVector<QLineF> lines;
    for (const MarkGroup& g : groups_) {
        lines.clear();
        lines.reserve(static_cast<qsizetype>(g.positions.size()));
        const double y0 = y->coordToPixel(g.bottom), y1 = y->coordToPixel(g.top);
        for (double position : g.positions) {
            // Whole pixels (the antialiasing painter adds the half-pixel shift to the pixel
            // centre), so that thin marks stay crisp and keep their colour.
            const double px = std::floor(x->coordToPixel(position));
            lines.append(QLineF(px, y0, px, y1));
        }
        // A pen's default square cap would lengthen each mark by half the pen width at both ends,
        // past the group's bottom and top; the flat cap ends it exactly there.
        QPen pen(QColor(QString::fromStdString(g.color)), penWidth_);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLines(lines);
    }
}

double labelGap(const QFont& font)
{
    return QFontMetricsF(font).height() / 3;
}

QString magnificationText(const Magnification& magnification)
{
    return QStringLiteral("×%1").arg(magnification.factor);
}

// Takes the width and height rather than right() and bottom(), which in a QRect name the last
// pixel inside: a rect with left 10 and width 100 has right() 109, while its box reaches to 110.
PixelBox pixelBox(const QRect& rect)
{
    return {double(rect.left()), double(rect.top()), double(rect.width()), double(rect.height())};
}

// Makes one label per named row and stores the row's index with it, since the two lists stop
// matching at the first unnamed row: rows named "A", "" and "B" give two labels, with rows 0 and
// 2. Go from a label to its row through `row`, not by the label's own index.
PhaseLabels::PhaseLabels(QCPAxisRect* axisRect, std::vector<MarkGroup> rows, const QFont& font, double markWidth,
                         std::optional<Magnification> magnification)
    : AxesLayer(axisRect, QCP::aeOther), rows_(std::move(rows)), magnification_(magnification), gap_(labelGap(font)),
      markWidth_(markWidth)
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].name.empty())
            continue;
        auto text = std::make_unique<FigureText>(QString::fromStdString(rows_[i].name), font);
        const QSizeF extent = text->extent();
        labels_.push_back(
            {i, QColor(QString::fromStdString(rows_[i].color)), std::move(text), {extent.width(), extent.height()}});
    }
    // Without a name nothing is drawn, not even the layer's clip.
    setVisible(!labels_.empty());
}

PhaseLabels::~PhaseLabels() = default;

QRect PhaseLabels::clipRect() const
{
    // A name may stand in the margin, outside the axes.
    return mParentPlot->viewport();
}

// The order is that of labels_, so entry i here belongs to entry i of what place() returns.
std::vector<int> PhaseLabels::namedPhases() const
{
    std::vector<int> phases;
    for (const Label& label : labels_)
        phases.push_back(rows_[label.row].phase);
    return phases;
}

// Gathers what the placement needs from the current ranges and layout, changing nothing. The set
// is a parameter, not inLegend_, so that a caller can ask about another choice of legend names
// without altering what is drawn.
NameRequest PhaseLabels::request(const std::set<int>& inLegend) const
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    QCPAxis* y = axisRect_->axis(QCPAxis::atLeft);
    const QCPRange shown = x->range();
    // Marks and the dashed line stand on whole pixels (see ReflectionMarks), their strokes
    // centred half a pixel on.
    const auto column = [&](double angle) { return std::floor(x->coordToPixel(angle)) + 0.5; };
    NameRequest request;
    request.axes = pixelBox(axisRect_->rect());
    request.figure = pixelBox(mParentPlot->viewport());
    // Every row goes in, also one without a name or without a mark in view, so that an index into
    // rows_ is valid in request.rows too. The names below and the fallback in draw() count on
    // this.
    for (const MarkGroup& group : rows_) {
        DrawnRow row;
        const double y0 = y->coordToPixel(group.bottom), y1 = y->coordToPixel(group.top);
        // Pixels grow downwards while values usually grow upwards, so the two are sorted: a bottom
        // at pixel 300 and a top at pixel 290 give row.top 290 and row.bottom 300, on a reversed
        // axis as well.
        row.top = std::min(y0, y1);
        row.bottom = std::max(y0, y1);
        for (double position : group.positions)
            if (shown.contains(position))
                row.marks.push_back(column(position));
        request.rows.push_back(std::move(row));
    }
    // The same test as in MagnificationMarker::draw, so names take account of the dashed line just
    // when it is drawn. Change both together.
    if (magnification_ && magnification_->lineWithin(shown.lower, shown.upper))
        request.lines.push_back(column(magnification_->from));
    // Tick labels and titles stand in the margin where a name may go as well. An axis without its
    // own TickLabels adds no boxes for them, and each title adds one.
    for (QCPAxis* axis : {x, y}) {
        if (TickLabels* labels = TickLabels::of(axis)) {
            const std::vector<PixelBox> boxes = labels->boxes();
            request.marginTexts.insert(request.marginTexts.end(), boxes.begin(), boxes.end());
        }
        for (const RichAxisTitle* title : RichAxisTitle::of(axis))
            request.marginTexts.push_back(title->box());
    }
    request.gap = gap_;
    request.markWidth = markWidth_;
    request.marginStart = y->offset() + y->tickLengthOut();
    // One entry per label, in the order of labels_; the flag is false for a name the legend
    // carries. Those names are not left out, because the places are later matched to the labels by
    // index.
    for (const Label& label : labels_)
        request.names.push_back({label.row, label.extent, !inLegend.contains(rows_[label.row].phase)});
    return request;
}

// Rows are matched by index, and surplus ones on either side are ignored. Names, colours, phases
// and mark positions stay as constructed, and so do the labels built from them. The settled places
// are not recomputed here; new ones come in through settle().
void PhaseLabels::setRows(const std::vector<MarkGroup>& rows)
{
    for (std::size_t i = 0; i < rows.size() && i < rows_.size(); ++i) {
        rows_[i].bottom = rows[i].bottom;
        rows_[i].top = rows[i].top;
    }
}

// Stores the two axis ranges along with the places. They are how draw() recognises the view the
// places were made for, so the axes must already show that view when this is called.
void PhaseLabels::settle(std::vector<PlacedName> placed)
{
    settled_ = std::move(placed);
    settledX_ = axisRect_->axis(QCPAxis::atBottom)->range();
    settledY_ = axisRect_->axis(QCPAxis::atLeft)->range();
}

std::vector<PlacedName> PhaseLabels::place(const std::set<int>& inLegend)
{
    return placeNames(request(inLegend));
}

void PhaseLabels::draw(QCPPainter* painter)
{
    if (labels_.empty())
        return;
    const QCPRange x = axisRect_->axis(QCPAxis::atBottom)->range();
    const QCPRange y = axisRect_->axis(QCPAxis::atLeft)->range();
    // The ranges must be equal exactly; any pan or zoom fails the test, and going back to the same
    // ranges brings the settled places back. The size test also covers the time before settle() is
    // called, when settled_ is empty and labels_ is not.
    const bool ownView = settled_.size() == labels_.size() && x == settledX_ && y == settledY_;
    const std::vector<PlacedName> placed = ownView ? settled_ : place(inLegend_);
    // Needed even when the settled places are used: the fallback below takes the row's pixel
    // position from it.
    const NameRequest now = request(inLegend_);
    const QRect axes = axisRect_->rect();
    painter->save();
    painter->setAntialiasing(true);
    for (std::size_t i = 0; i < labels_.size() && i < placed.size(); ++i) {
        const Label& label = labels_[i];
        // Skipped inside the loop, with i still counting, because `placed` has an entry for the
        // legend's names too.
        if (inLegend_.contains(rows_[label.row].phase))
            continue;
        PixelBox box = placed[i].box;
        // The name is not in the legend, or it would have been skipped above, so it has to be
        // drawn somewhere. It is centred on its row: with the row from 290 to 300 and a text 14
        // high, the box starts at (590 - 14) / 2 = 288 and ends at 302.
        if (placed[i].place == NamePlace::Legend) {
            // A view zoomed or panned so that the name has no room where it may go: at the axes'
            // left edge, on its row.
            const DrawnRow& row = now.rows[label.row];
            box = {axes.left() + gap_, (row.top + row.bottom - label.extent.height) / 2, label.extent.width,
                   label.extent.height};
        }
        label.text->draw(painter, QPointF(box.left, box.top + box.height / 2), Qt::AlignLeft | Qt::AlignVCenter,
                         label.color);
    }
    painter->restore();
}

MagnificationMarker::MagnificationMarker(QCPAxisRect* axisRect, Magnification magnification, const QFont& font)
    : AxesLayer(axisRect, QCP::aeOther), magnification_(magnification),
      text_(std::make_unique<FigureText>(magnificationText(magnification), font)), gap_(labelGap(font))
{
}

MagnificationMarker::~MagnificationMarker() = default;

void MagnificationMarker::draw(QCPPainter* painter)
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    const QRect axes = axisRect_->rect();
    const QCPRange shown = x->range();
    const bool downward = magnification_.downward;
    // With the higher values magnified from 90 and 10 to 80 shown, the magnified part lies wholly
    // outside the view, so neither line nor factor is drawn.
    if (downward ? magnification_.from <= shown.lower : magnification_.from >= shown.upper)
        return;  // nothing shown is magnified
    // The magnified side in pixels: that of the higher values on an ascending axis (right), the
    // other on a reversed one, and the other again where the lower values are magnified.
    const bool rightwards = x->rangeReversed() == downward;
    // Clamped to the view, so that the factor stays in sight when the part starts outside it:
    // magnified upwards from 5 with 10 to 80 shown, `start` is the pixel of 10, the edge of the
    // axes.
    const double start = x->coordToPixel(downward ? std::min(magnification_.from, shown.upper)
                                                  : std::max(magnification_.from, shown.lower));
    painter->save();
    if (magnification_.lineWithin(shown.lower, shown.upper)) {
        QPen pen(Qt::black, pointsToFigurePixels(kMagnificationLinePt), Qt::DashLine, Qt::FlatCap);
        painter->setPen(pen);
        // On a whole pixel like the reflection marks, and matching the column that
        // PhaseLabels::request reports. The label below uses the unrounded start.
        const double px = std::floor(start);
        painter->drawLine(QLineF(px, axes.top(), px, axes.bottom() + 1));
    }
    painter->setAntialiasing(true);
    const QSizeF size = text_->size();
    const PixelBox label =
        magnificationLabelBox(start, rightwards, {size.width(), size.height()}, pixelBox(axes), gap_);
    text_->draw(painter, QPointF(label.left, label.top), Qt::AlignLeft | Qt::AlignTop, Qt::black);
    painter->restore();
}

namespace {

// The number of cached label texts above which TickLabels::ticks() empties its cache. The test
// comes before new texts are added, so the map can exceed it by the labels of one call.
constexpr std::size_t kKeptTickTexts = 200;

// The minus sign typesetters use.
const QChar kMinusSign(0x2212);

// Lets a font without the sign keep the hyphen-minus instead of showing a substitute glyph.
bool hasMinusSign(const QFont& font)
{
    return QFontMetricsF(font).inFontUcs4(kMinusSign.unicode());
}

// A tick label as the plotting component writes it, "1·10⁶" for "1e+06" included; its minus
// signs the hyphen-minus, or the typeset minus sign.
QString tickLabelText(const QString& label, bool minusSign)
{
    // The leading zeros and a plus sign of the exponent are dropped: "2.5e-07" is captured as 2.5,
    // - and 7 and becomes 2.5·10 to the power -7. The last group needs a digit, so an exponent of
    // "00" still leaves one zero. Any other label passes through unchanged.
    static const QRegularExpression power(QStringLiteral("^(-?[0-9.]+)e([+-])0*([0-9]+)$"));
    const QRegularExpressionMatch match = power.match(label);
    QString text = label;
    if (match.hasMatch()) {
        const QString sign = match.captured(2) == QLatin1String("-") ? QStringLiteral("-") : QString();
        text = QStringLiteral("$%1\\cdot10^{%2%3}$").arg(match.captured(1), sign, match.captured(3));
    }
    // Done last, so that it reaches the signs of both mantissa and exponent. Done before the
    // match, it would keep the pattern, which knows only the hyphen-minus, from recognising
    // negative powers.
    if (minusSign)
        text.replace(QLatin1Char('-'), kMinusSign);
    return text;
}

}  // namespace

// The plot is the QObject parent, which is what lets of() find this object among the plot's
// children. The axis is the parent layerable, so hiding the axis hides its labels. The empty layer
// name means the plot's current layer.
TickLabels::TickLabels(QCPAxis* axis, bool minusSign)
    : QCPLayerable(axis->parentPlot(), QString(), axis), axis_(axis), minusSign_(minusSign)
{
}

TickLabels::~TickLabels() = default;

TickLabels* TickLabels::of(const QCPAxis* axis)
{
    for (QObject* child : axis->parentPlot()->children())
        if (auto* labels = dynamic_cast<TickLabels*>(child); labels && labels->axis_ == axis)
            return labels;
    return nullptr;
}

// The returned ticks point into texts_, so they hold only until the next call, which may empty the
// cache. Use them at once and do not store them. The clearing stands before the loop for the same
// reason: within it, it would destroy texts already handed out.
std::vector<TickLabels::Tick> TickLabels::ticks()
{
    // The ticks the axis draws, with the labels its ticker gives them.
    QVector<double> positions;
    QVector<QString> labels;
    axis_->ticker()->generate(axis_->range(), axis_->parentPlot()->locale(), axis_->numberFormat().at(0),
                              axis_->numberPrecision(), positions, nullptr, &labels);
    // Panning and zooming bring new labels without end; the texts of the labels shown are kept.
    if (texts_.size() > kKeptTickTexts)
        texts_.clear();
    std::vector<Tick> ticks;
    for (qsizetype i = 0; i < positions.size() && i < labels.size(); ++i) {
        // A ticker may also give ticks just beyond the range; their labels would stand outside the
        // axes' ends.
        if (!axis_->range().contains(positions[i]))
            continue;
        // Looking up a new label inserts an empty pointer, filled just below. The key is the label
        // alone, so a text keeps the font and minus sign it was first made with for as long as it
        // is cached.
        std::unique_ptr<FigureText>& text = texts_[labels[i]];
        if (!text)
            text = std::make_unique<FigureText>(tickLabelText(labels[i],
                                                              minusSign_ && hasMinusSign(axis_->tickLabelFont())),
                                                axis_->tickLabelFont());
        ticks.push_back({axis_->coordToPixel(positions[i]), text.get()});
    }
    return ticks;
}

// With no tick shown the extent is 0 and the tick length and paddings still count. With an offset
// of 0, ticks 5 long, a padding of 5 and a widest label of 30 on a vertical axis, the result is
// 40.
double TickLabels::reach()
{
    double extent = 0;
    for (const Tick& tick : ticks())
        extent = std::max(extent, axis_->orientation() == Qt::Horizontal ? tick.text->size().height()
                                                                         : tick.text->size().width());
    return axis_->offset() + axis_->tickLengthOut() + axis_->tickLabelPadding() + extent;
}

void TickLabels::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, false, QCP::aeAxes);
}

// The distance is that of reach() without the labels' extent. The alignment names the side of the
// label facing the axis, so that longer labels grow outwards.
std::pair<QPointF, Qt::Alignment> TickLabels::anchor(const Tick& tick) const
{
    const QRect rect = axis_->axisRect()->rect();
    const int distance = axis_->offset() + axis_->tickLengthOut() + axis_->tickLabelPadding();
    switch (axis_->axisType()) {
    case QCPAxis::atBottom: return {QPointF(tick.position, rect.bottom() + distance), Qt::AlignHCenter | Qt::AlignTop};
    case QCPAxis::atTop: return {QPointF(tick.position, rect.top() - distance), Qt::AlignHCenter | Qt::AlignBottom};
    case QCPAxis::atLeft: return {QPointF(rect.left() - distance, tick.position), Qt::AlignRight | Qt::AlignVCenter};
    case QCPAxis::atRight: return {QPointF(rect.right() + distance, tick.position), Qt::AlignLeft | Qt::AlignVCenter};
    }
    return {QPointF(), Qt::AlignCenter};
}

// Works out the rectangles of the labels draw() paints, from the same ticks and anchors. A label
// of 30 by 12 on the left axis, anchored at (50, 200) by its right side and middle, gets left 20
// and top 194.
std::vector<PixelBox> TickLabels::boxes()
{
    std::vector<PixelBox> boxes;
    for (const Tick& tick : ticks()) {
        const auto [at, align] = anchor(tick);
        const QSizeF size = tick.text->size();
        // Left and top alignment have no test of their own: they are what remains, and there the
        // anchor is already the box's corner.
        const double left = align & Qt::AlignRight     ? at.x() - size.width()
                            : align & Qt::AlignHCenter ? at.x() - size.width() / 2
                                                       : at.x();
        const double top = align & Qt::AlignBottom    ? at.y() - size.height()
                           : align & Qt::AlignVCenter ? at.y() - size.height() / 2
                                                      : at.y();
        boxes.push_back({left, top, size.width(), size.height()});
    }
    return boxes;
}

void TickLabels::draw(QCPPainter* painter)
{
    for (const Tick& tick : ticks()) {
        const auto [at, align] = anchor(tick);
        tick.text->draw(painter, at, align, axis_->tickLabelColor());
    }
}

RichAxisTitle::RichAxisTitle(QCPAxis* axis, const QString& text, const QFont& font)
    : QCPLayerable(axis->parentPlot(), QString(), axis), axis_(axis), text_(std::make_unique<FigureText>(text, font))
{
}

RichAxisTitle::~RichAxisTitle() = default;

void RichAxisTitle::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeAxes);
}

std::vector<RichAxisTitle*> RichAxisTitle::of(const QCPAxis* axis)
{
    std::vector<RichAxisTitle*> titles;
    for (QObject* child : axis->parentPlot()->children())
        if (auto* title = dynamic_cast<RichAxisTitle*>(child); title && title->axis_ == axis)
            titles.push_back(title);
    return titles;
}

// Asked anew at each use, so the title moves outwards as the tick labels get wider. Without a
// TickLabels object only the offset and the outward ticks count.
double RichAxisTitle::reach() const
{
    // Distance from the axis line to the title: ticks, their labels and the usual paddings.
    TickLabels* labels = TickLabels::of(axis_);
    return (labels ? labels->reach() : axis_->offset() + axis_->tickLengthOut()) + axis_->labelPadding();
}

// Must describe the same rectangle that draw() paints, since PhaseLabels hands it to the names'
// placement as taken room. Change the two together.
PixelBox RichAxisTitle::box() const
{
    const QRect rect = axis_->axisRect()->rect();
    const QSizeF size = text_->size();
    const double reach = this->reach();
    if (axis_->orientation() == Qt::Horizontal)
        return {rect.center().x() + 0.5 - size.width() / 2, rect.bottom() + 1 + reach, size.width(), size.height()};
    // Turned upwards: its height runs across, its width up the axis.
    return {rect.left() - reach - size.height(), rect.center().y() + 0.5 - size.width() / 2, size.height(),
            size.width()};
}

void RichAxisTitle::draw(QCPPainter* painter)
{
    const QRect rect = axis_->axisRect()->rect();
    const QSizeF size = text_->size();
    const double reach = this->reach();

    painter->save();
    if (axis_->orientation() == Qt::Horizontal) {
        text_->draw(painter, QPointF(rect.center().x() + 0.5, rect.bottom() + 1 + reach),
                    Qt::AlignHCenter | Qt::AlignTop, Qt::black);
    } else {
        // The move comes first; after the turn it would run along the turned axes. Turned by -90
        // degrees, the text's own direction points up and its downward direction points right, so
        // its top lies on the box's left edge and its height fills the box towards the axis.
        painter->translate(rect.left() - reach - size.height(), rect.center().y() + 0.5);
        painter->rotate(-90);
        text_->draw(painter, QPointF(0, 0), Qt::AlignHCenter | Qt::AlignTop, Qt::black);
    }
    painter->restore();
}

RichLegendItem::RichLegendItem(QCPLegend* legend, const QString& text, const QFont& font, Sample sample)
    : QCPAbstractLegendItem(legend), text_(std::make_unique<FigureText>(text, font)), sample_(std::move(sample))
{
    setFont(font);
}

RichLegendItem::~RichLegendItem() = default;

// Text sizes are rounded up, so the layout never gives less than the text needs: an icon 32 wide,
// a padding of 7 and a text of 50.2 make 32 + 7 + 51 = 90, before the margins that belong to the
// outer size.
QSize RichLegendItem::minimumOuterSizeHint() const
{
    const QSize icon = mParentLegend->iconSize();
    const QSizeF text = text_->size();
    QSize result(icon.width() + mParentLegend->iconTextPadding() + qCeil(text_->widestWidth()),
                 std::max(icon.height(), qCeil(text.height())));
    result.rwidth() += mMargins.left() + mMargins.right();
    result.rheight() += mMargins.top() + mMargins.bottom();
    return result;
}

QRect RichLegendItem::clipRect() const
{
    return mParentPlot->viewport();
}

void RichLegendItem::draw(QCPPainter* painter)
{
    const QSize iconSize = mParentLegend->iconSize();
    // In whole pixels, as the legend's layout is: the sample line stays on a row of pixels.
    const double rowHeight = std::max<double>(iconSize.height(), qCeil(text_->size().height()));
    // The icon is centred in a row as high as the size hint reckons it: with an icon 18 high and a
    // text of 20.4 the row is 21, the icon starts 1.5 down, and its middle falls at 10.5, the
    // centre of a pixel row.
    const QRectF icon(mRect.left(), mRect.top() + (rowHeight - iconSize.height()) / 2, iconSize.width(),
                      iconSize.height());

    painter->save();
    painter->setAntialiasing(true);
    // The upright stroke takes precedence over a marker, and the horizontal line is left for
    // samples with neither.
    if (sample_.reflectionMark) {
        QPen pen = sample_.pen;
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLine(QLineF(icon.center().x(), icon.top(), icon.center().x(), icon.bottom()));
    } else if (sample_.marker.shape() != QCPScatterStyle::ssNone) {
        // Sets the marker's own pen and brush, or the sample's pen where the marker defines none.
        // drawShape uses whatever the painter holds, so this has to come first.
        sample_.marker.applyTo(painter, sample_.pen);
        sample_.marker.drawShape(painter, icon.center());
    } else {
        painter->setPen(sample_.pen);
        painter->drawLine(QLineF(icon.left(), icon.center().y(), icon.right(), icon.center().y()));
    }
    text_->draw(painter,
                QPointF(mRect.left() + iconSize.width() + mParentLegend->iconTextPadding(),
                        mRect.top() + rowHeight / 2),
                Qt::AlignLeft | Qt::AlignVCenter, Qt::black);
    painter->restore();
}

}  // namespace velquin
