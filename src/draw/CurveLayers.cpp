// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/CurveLayers.h"

#include "base/AscendingRuns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace velquin {

namespace {

bool reductionEnabled = true;
// Runs are kept per 1/64 of a pixel column: thin antialiased strokes through the kept points
// then stay within a few grey levels of the strokes through all points.
constexpr double kBinsPerPixel = 64.0;
// Pixel columns holding more than four points per bin lose points to the reduction anyway;
// they are drawn through this many bins, which costs far fewer strokes for the same band.
constexpr double kDenseBinsPerPixel = 4.0;
// A dense column counts as nearly flat below this height in pixels, and as noise when the
// heights of its coarse runs add up to this many times its own.
constexpr double kFlatColumnPx = 2.0;
constexpr double kNoiseExtentRatio = 2.0;

// Linear map from plot units to pixels of one axis (reversed axes have a negative scale).
struct AxisMap {
    double scale = 1, offset = 0;
    explicit AxisMap(const QCPAxis* axis)
    {
        const QCPRange r = axis->range();
        const double p0 = axis->coordToPixel(r.lower), p1 = axis->coordToPixel(r.upper);
        scale = (p1 - p0) / (r.upper - r.lower);
        offset = p0 - scale * r.lower;
    }
    double operator()(double v) const { return scale * v + offset; }
};

// floor() for pixel positions, without the library call that dominates a loop over millions of
// points; far-off values are clamped first so the integer conversion stays defined.
inline double pixelFloor(double v)
{
    v = std::clamp(v, -1e9, 1e9);
    const double t = double(static_cast<long long>(v));
    return t > v ? t - 1 : t;
}

bool reduces(const QCPPainter* painter)
{
    return reductionEnabled && !painter->modes().testFlag(QCPPainter::pmVectorized);
}

}  // namespace

void setDataReduction(bool enabled)
{
    reductionEnabled = enabled;
}

CurveLayer::CurveLayer(QCPAxisRect* axisRect, CurveData data, QPen pen)
    : AxesLayer(axisRect, QCP::aePlottables), data_(std::move(data)), pen_(std::move(pen))
{
    // Summaries of fixed blocks of points, so that a block falling into one column bin is
    // taken whole at every drawing instead of point by point.
    const std::vector<double>& xs = *data_.x;
    const std::vector<double>& ys = *data_.y;
    blocks_.reserve(ys.size() / kBlock + 1);
    for (std::size_t start = 0; start < ys.size(); start += kBlock) {
        const std::size_t end = std::min(ys.size(), start + kBlock);
        Block b{xs[start], xs[start], start, start, true};
        for (std::size_t i = start; i < end; ++i) {
            if (std::isnan(ys[i]) || !std::isfinite(xs[i])) {
                b.clean = false;
                break;
            }
            b.xMin = std::min(b.xMin, xs[i]);
            b.xMax = std::max(b.xMax, xs[i]);
            if (ys[i] < ys[b.low])
                b.low = i;
            if (ys[i] > ys[b.high])
                b.high = i;
        }
        blocks_.push_back(b);
    }
    ascending_ = isAscendingFinite(xs);
    for (std::size_t i = 0; i < ys.size(); ++i)
        if (std::isnan(ys[i]))
            gaps_.push_back(i);
}

void CurveLayer::drawAscending(QCPPainter* painter, QPolygonF& line, double lowColumn, double highColumn) const
{
    const AxisMap mapX(axisRect_->axis(QCPAxis::atBottom));
    const AxisMap mapY(axisRect_->axis(QCPAxis::atLeft));
    const double* xs = data_.x->data();
    const double* ys = data_.y->data();
    const std::size_t n = data_.y->size();
    // The same bins as the point-by-point path; pixel columns and the coarse bins of dense
    // columns are whole groups of them, so every column function is monotonic in the angle.
    const auto binOf = [&](double x) { return std::clamp(pixelFloor(mapX(x) * kBinsPerPixel), lowColumn, highColumn); };
    const auto pixelOf = [&](double x) { return pixelFloor(binOf(x) / kBinsPerPixel); };
    const auto coarseOf = [&](double x) { return pixelFloor(binOf(x) * (kDenseBinsPerPixel / kBinsPerPixel)); };
    const double firstPixel = lowColumn / kBinsPerPixel, lastPixel = highColumn / kBinsPerPixel;
    const auto append = [&](std::size_t i) { line.append(QPointF(mapX(xs[i]), mapY(ys[i]))); };

    // First, lowest, highest and last point of a run, in file order.
    struct Run {
        std::size_t first, low, high, end;
    };
    const auto appendRun = [&](const Run& r) {
        const std::size_t picks[4] = {r.first, std::min(r.low, r.high), std::max(r.low, r.high), r.end - 1};
        for (int k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1])
                append(picks[k]);
    };
    const auto runAt = [&](std::size_t first, std::size_t end, const auto& columnOf, std::size_t& expected) {
        const std::size_t stop = runEnd(xs, first, end, columnOf(xs[first]), columnOf, expected);
        expected = stop - first;
        const auto [low, high] = extremes(first, stop);
        return Run{first, low, high, stop};
    };
    const auto extentPx = [&](std::size_t low, std::size_t high) { return std::abs(mapY(ys[high]) - mapY(ys[low])); };

    std::size_t expectedBin = 1, expectedCoarse = 1, expectedPixel = 1;
    const auto appendFine = [&](std::size_t first, std::size_t end) {
        while (first < end) {
            const Run r = runAt(first, end, binOf, expectedBin);
            appendRun(r);
            first = r.end;
        }
    };
    const auto appendColumn = [&](std::size_t first, std::size_t end) {
        // Up to four points per bin: the fine bins keep every point.
        if (end - first <= 4 * std::size_t(kBinsPerPixel)) {
            appendFine(first, end);
            return;
        }
        // Denser columns lose points to the reduction anyway. In noise (the coarse runs each
        // span most of the column) and where the column is nearly flat, a few coarse bins draw
        // the same band with far fewer strokes; a steep smooth flank keeps the fine bins, as
        // where its stroke crosses each row shows in the antialiasing.
        std::array<Run, std::size_t(kDenseBinsPerPixel)> coarse;
        std::size_t count = 0;
        double runExtents = 0;
        std::size_t low = first, high = first;
        for (std::size_t at = first; at < end && count < coarse.size(); ++count) {
            coarse[count] = runAt(at, end, coarseOf, expectedCoarse);
            const Run& r = coarse[count];
            runExtents += extentPx(r.low, r.high);
            if (ys[r.low] < ys[low])
                low = r.low;
            if (ys[r.high] > ys[high])
                high = r.high;
            at = r.end;
        }
        const double columnExtent = extentPx(low, high);
        if (coarse[count - 1].end == end &&
            (columnExtent <= kFlatColumnPx || runExtents >= kNoiseExtentRatio * columnExtent)) {
            for (std::size_t k = 0; k < count; ++k)
                appendRun(coarse[k]);
            return;
        }
        appendFine(first, end);
    };

    std::size_t stretchBegin = 0;
    for (std::size_t g = 0; g <= gaps_.size(); ++g) {
        const std::size_t stretchEnd = g < gaps_.size() ? gaps_[g] : n;
        for (std::size_t first = stretchBegin; first < stretchEnd;) {
            const double pixel = pixelOf(xs[first]);
            const std::size_t end = runEnd(xs, first, stretchEnd, pixel, pixelOf, expectedPixel);
            if (pixel <= firstPixel || pixel >= lastPixel) {
                // Beyond the axes: only the ends matter, they join the visible stretch.
                append(first);
                if (end - 1 != first)
                    append(end - 1);
            } else {
                expectedPixel = end - first;
                appendColumn(first, end);
            }
            first = end;
        }
        if (line.size() > 1)
            painter->drawPolyline(line);
        line.clear();
        stretchBegin = stretchEnd + 1;
    }
}

std::pair<std::size_t, std::size_t> CurveLayer::extremes(std::size_t first, std::size_t end) const
{
    // Whole blocks inside the range are taken from their summaries; blocks come in file order,
    // so the strict comparisons keep the first lowest and first highest point.
    const double* ys = data_.y->data();
    std::size_t low = first, high = first;
    const auto take = [&](std::size_t lowCandidate, std::size_t highCandidate) {
        if (ys[lowCandidate] < ys[low])
            low = lowCandidate;
        if (ys[highCandidate] > ys[high])
            high = highCandidate;
    };
    std::size_t i = first + 1;
    for (; i < end && i % kBlock != 0; ++i)
        take(i, i);
    for (; i + kBlock <= end; i += kBlock)
        take(blocks_[i / kBlock].low, blocks_[i / kBlock].high);
    for (; i < end; ++i)
        take(i, i);
    return {low, high};
}

void CurveLayer::draw(QCPPainter* painter)
{
    const AxisMap mapX(axisRect_->axis(QCPAxis::atBottom));
    const AxisMap mapY(axisRect_->axis(QCPAxis::atLeft));
    const std::vector<double>& xs = *data_.x;
    const std::vector<double>& ys = *data_.y;
    const bool reduce = reduces(painter);
    // Columns far outside the axes collapse into one, so off-screen stretches cost nothing.
    const double lowColumn = (axisRect_->left() - 2.0) * kBinsPerPixel;
    const double highColumn = (axisRect_->right() + 2.0) * kBinsPerPixel;

    painter->setPen(pen_);
    painter->setBrush(Qt::NoBrush);
    QPolygonF line;
    line.reserve(reduce ? 4 * qsizetype(axisRect_->width() + 8) : qsizetype(ys.size()));
    if (reduce && ascending_) {
        drawAscending(painter, line, lowColumn, highColumn);
        return;
    }

    // The run of points in the current column bin: first, lowest, highest, last, in file order.
    struct Run {
        double column = 0;
        std::size_t first = 0, low = 0, high = 0, last = 0;
        bool open = false;
    } run;
    auto point = [&](std::size_t i) { return QPointF(mapX(xs[i]), mapY(ys[i])); };
    auto closeRun = [&] {
        if (!run.open)
            return;
        std::size_t picks[4] = {run.first, run.low, run.high, run.last};
        std::sort(picks, picks + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1])
                line.append(point(picks[k]));
        run.open = false;
    };
    auto flushLine = [&] {
        closeRun();
        if (line.size() > 1)
            painter->drawPolyline(line);
        line.clear();
    };

    auto columnOf = [&](double x) { return std::clamp(pixelFloor(mapX(x) * kBinsPerPixel), lowColumn, highColumn); };
    auto takePoint = [&](std::size_t i) {
        if (std::isnan(ys[i]) || !std::isfinite(xs[i])) {
            flushLine();
            return;
        }
        if (!reduce) {
            line.append(point(i));
            return;
        }
        const double column = columnOf(xs[i]);
        if (!run.open || column != run.column) {
            closeRun();
            run = {column, i, i, i, i, true};
            return;
        }
        // Pixel y grows downwards: the lowest value has the largest pixel row.
        if (ys[i] < ys[run.low])
            run.low = i;
        if (ys[i] > ys[run.high])
            run.high = i;
        run.last = i;
    };

    for (std::size_t blockIndex = 0; blockIndex < blocks_.size(); ++blockIndex) {
        const Block& b = blocks_[blockIndex];
        const std::size_t start = blockIndex * kBlock, end = std::min(ys.size(), start + kBlock);
        // The mapping is monotonic: a block whose extreme angles share a bin lies in it whole,
        // and taking it whole picks the same points as taking it point by point.
        if (reduce && b.clean) {
            const double column = columnOf(b.xMin);
            if (column == columnOf(b.xMax)) {
                if (!run.open || column != run.column) {
                    closeRun();
                    run = {column, start, b.low, b.high, end - 1, true};
                } else {
                    if (ys[b.low] < ys[run.low])
                        run.low = b.low;
                    if (ys[b.high] > ys[run.high])
                        run.high = b.high;
                    run.last = end - 1;
                }
                continue;
            }
        }
        for (std::size_t i = start; i < end; ++i)
            takePoint(i);
    }
    flushLine();
}

MarkerLayer::MarkerLayer(QCPAxisRect* axisRect, CurveData data, QPen pen, double size)
    : AxesLayer(axisRect, QCP::aeScatters), data_(std::move(data)), pen_(std::move(pen)), size_(size),
      ascending_(isAscendingFinite(*data_.x))
{
}

void MarkerLayer::draw(QCPPainter* painter)
{
    const AxisMap mapX(axisRect_->axis(QCPAxis::atBottom));
    const AxisMap mapY(axisRect_->axis(QCPAxis::atLeft));
    const std::vector<double>& xs = *data_.x;
    const std::vector<double>& ys = *data_.y;
    const bool reduce = reduces(painter);
    const QRect area = axisRect_->rect();
    const double half = size_ / 2;
    // Markers reaching into the axes from just outside still show; beyond that nothing does.
    const int margin = int(std::ceil(half)) + 2;

    // Raster markers sit on whole pixels and are drawn without antialiasing, so a marker at a
    // pixel already holding one adds nothing and is skipped: the image stays exactly the same.
    const bool snap = !painter->modes().testFlag(QCPPainter::pmVectorized);
    const int gridW = area.width() + 2 * margin, gridH = area.height() + 2 * margin;

    QVector<QLineF> lines;
    lines.reserve(2 * qsizetype(reduce ? std::min<std::size_t>(ys.size(), 1u << 16) : ys.size()));
    const auto addMarker = [&](double px, double py) {
        lines.append(QLineF(px - half, py, px + half, py));
        lines.append(QLineF(px, py + half, px, py - half));
    };
    if (reduce && ascending_) {
        // Column by column: the points of one pixel column are found by search, and each only
        // marks its row there.
        const double gridLeft = area.left() - margin, gridTop = area.top() - margin;
        const auto columnOf = [&](double x) { return std::clamp(pixelFloor(mapX(x)), gridLeft - 1, gridLeft + gridW); };
        const std::size_t words = (std::size_t(gridH) + 63) / 64;
        std::size_t expected = 1;
        for (std::size_t first = 0; first < ys.size();) {
            const double column = columnOf(xs[first]);
            const std::size_t end = runEnd(xs.data(), first, ys.size(), column, columnOf, expected);
            if (column >= gridLeft && column < gridLeft + gridW) {
                expected = end - first;
                drawn_.assign(words, 0);
                for (std::size_t i = first; i < end; ++i) {
                    if (std::isnan(ys[i]))
                        continue;
                    const double gy = pixelFloor(mapY(ys[i])) - gridTop;
                    if (gy >= 0 && gy < gridH)
                        drawn_[std::size_t(gy) / 64] |= std::uint64_t(1) << (std::size_t(gy) % 64);
                }
                for (std::size_t w = 0; w < words; ++w)
                    for (std::uint64_t bits = drawn_[w]; bits != 0; bits &= bits - 1)
                        addMarker(column + 0.5, gridTop + double(64 * w + std::size_t(std::countr_zero(bits))) + 0.5);
            }
            first = end;
        }
    } else {
        if (reduce)
            drawn_.assign((std::size_t(gridW) * std::size_t(gridH) + 63) / 64, 0);
        for (std::size_t i = 0; i < ys.size(); ++i) {
            if (std::isnan(ys[i]) || !std::isfinite(xs[i]))
                continue;
            double px = mapX(xs[i]), py = mapY(ys[i]);
            const double fx = pixelFloor(px), fy = pixelFloor(py);
            const double gx = fx - area.left() + margin, gy = fy - area.top() + margin;
            if (!(gx >= 0 && gy >= 0 && gx < gridW && gy < gridH))
                continue;  // wholly outside the axes
            if (reduce) {
                const std::size_t cell = std::size_t(gy) * std::size_t(gridW) + std::size_t(gx);
                std::uint64_t& word = drawn_[cell / 64];
                const std::uint64_t bit = std::uint64_t(1) << (cell % 64);
                if (word & bit)
                    continue;
                word |= bit;
            }
            if (snap) {
                px = fx + 0.5;
                py = fy + 0.5;
            }
            addMarker(px, py);
        }
    }
    painter->setAntialiasing(!snap);
    painter->setPen(pen_);
    painter->drawLines(lines);
}

}  // namespace velquin
