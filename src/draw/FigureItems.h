// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "draw/AxesLayer.h"
#include "draw/FigureText.h"
#include "figure/FigureModel.h"
#include "figure/LegendPlacement.h"

#include <qcustomplot.h>

#include <map>
#include <memory>

namespace velquin {

// Room between a text and what it labels: a third of the font's height.
double labelGap(const QFont& font);

PixelBox pixelBox(const QRect& rect);

// The magnified part's factor as it is written: "×5".
QString magnificationText(const Magnification& magnification);

// All reflection marks of a figure, drawn in one batched call per colour.
class ReflectionMarks : public AxesLayer {
public:
    ReflectionMarks(QCPAxisRect* axisRect, std::vector<MarkGroup> groups, double penWidth);

protected:
    void draw(QCPPainter* painter) override;

private:
    std::vector<MarkGroup> groups_;
    double penWidth_;
};

// The phases' names, each beside its row of reflection marks: just right of the row's last mark
// shown, or left of its first when the right has no room, or at the axes' left edge.
class PhaseLabels : public AxesLayer {
public:
    PhaseLabels(QCPAxisRect* axisRect, const std::vector<MarkGroup>& groups, const QFont& font);
    ~PhaseLabels() override;

protected:
    void draw(QCPPainter* painter) override;

private:
    struct Label {
        double bottom, top;             // the row, in plot units
        std::vector<double> positions;  // its marks, for the ends shown
        QColor color;
        std::unique_ptr<FigureText> text;
    };
    std::vector<Label> labels_;
    double gap_;  // between a row's end and its label, in pixels
};

// Where the magnified part of the curves starts: a thin dashed line at its angle, and the factor
// ("×5") at the top of the magnified part.
class MagnificationMarker : public AxesLayer {
public:
    MagnificationMarker(QCPAxisRect* axisRect, Magnification magnification, const QFont& font);
    ~MagnificationMarker() override;

protected:
    void draw(QCPPainter* painter) override;

private:
    Magnification magnification_;
    std::unique_ptr<FigureText> text_;
    double gap_;
};

// The tick labels of an axis, in its tick label font at their exact size, where the plotting
// component would put its own (whose text it sets in whole pixels of the figure).
class TickLabels : public QCPLayerable {
public:
    explicit TickLabels(QCPAxis* axis);
    ~TickLabels() override;

    // The labels of this axis; none when it has none.
    static TickLabels* of(const QCPAxis* axis);

    // How far the labels of the axis as shown now reach out from it, tick marks and paddings
    // included: to their bottom below a horizontal axis, to the left of the widest left of a
    // vertical one. In figure pixels.
    double reach();

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    struct Tick {
        double position;
        const FigureText* text;
    };
    std::vector<Tick> ticks();

    QCPAxis* axis_;
    std::map<QString, std::unique_ptr<FigureText>> texts_;  // by label, set once
};

// An axis title in TeX-like notation, placed outside the tick labels as a fixed layout would.
class RichAxisTitle : public QCPLayerable {
public:
    RichAxisTitle(QCPAxis* axis, const QString& text, const QFont& font);
    ~RichAxisTitle() override;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    QCPAxis* axis_;
    std::unique_ptr<FigureText> text_;
};

// A legend entry with a sample (marker or line) and a label in TeX-like notation.
class RichLegendItem : public QCPAbstractLegendItem {
public:
    struct Sample {
        QPen pen;
        QCPScatterStyle marker;  // ssNone for a line sample
    };
    RichLegendItem(QCPLegend* legend, const QString& text, const QFont& font, Sample sample);
    ~RichLegendItem() override;

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;

private:
    std::unique_ptr<FigureText> text_;
    Sample sample_;
};

}  // namespace velquin
