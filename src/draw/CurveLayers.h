// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "draw/AxesLayer.h"

#include <memory>
#include <utility>
#include <vector>

namespace velquin {

// Data of one drawn curve or set of markers: shared angles and values (NaN leaves a gap); the
// legend's placement for a view the user chose reads them too.
struct CurveData {
    std::shared_ptr<const std::vector<double>> x;
    std::shared_ptr<const std::vector<double>> y;
};

// Values the layer shares from now on.
inline std::shared_ptr<const std::vector<double>> sharedValues(std::vector<double> values)
{
    return std::make_shared<const std::vector<double>>(std::move(values));
}

// Raster drawing reduces the data it draws (below); tests switch that off to compare with the
// full drawing.
void setDataReduction(bool enabled);

// A curve joining its points in file order. On raster output each run of consecutive points
// that falls into 1/64 of a pixel column is drawn through its first, lowest, highest and
// last point only (M4 aggregation, refined below the pixel for antialiased strokes): the picture
// stays the same while millions of points draw in a few milliseconds. Vector output keeps every
// point, as it may be enlarged.
class CurveLayer : public AxesLayer {
public:
    CurveLayer(QCPAxisRect* axisRect, CurveData data, QPen pen);

protected:
    void draw(QCPPainter* painter) override;

private:
    static constexpr std::size_t kBlock = 64;
    struct Block {
        double xMin, xMax;
        std::size_t low, high;  // first lowest and first highest point
        bool clean;             // no gap inside
    };

    void drawAscending(QCPPainter* painter, QPolygonF& line, double lowColumn, double highColumn) const;
    // First lowest and first highest point of [first, end), a stretch without gaps.
    std::pair<std::size_t, std::size_t> extremes(std::size_t first, std::size_t end) const;

    CurveData data_;
    QPen pen_;
    std::vector<Block> blocks_;
    bool ascending_ = false;         // finite, non-decreasing angles: runs are found by search
    std::vector<std::size_t> gaps_;  // indices of the missing values, ascending
};

// "+" markers at the observed points. On raster output a marker is skipped when one was
// already drawn at the same pixel.
class MarkerLayer : public AxesLayer {
public:
    MarkerLayer(QCPAxisRect* axisRect, CurveData data, QPen pen, double size);

protected:
    void draw(QCPPainter* painter) override;

private:
    CurveData data_;
    QPen pen_;
    double size_;
    bool ascending_ = false;
    std::vector<std::uint64_t> drawn_;  // pixels holding a marker, reused between drawings
};

}  // namespace velquin
