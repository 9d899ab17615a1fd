// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "draw/AxesLayer.h"
#include "draw/FigureText.h"
#include "figure/FigureModel.h"
#include "figure/LegendPlacement.h"
#include "figure/NamePlacement.h"

#include <qcustomplot.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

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

// The phases' names, each beside its row of reflection marks where the row has room, else in the
// margin left of the axes (NamePlacement.h), placed anew at every drawing so that they follow
// their rows through pan and zoom. Names the legend carries are not drawn here.
class PhaseLabels : public AxesLayer {
public:
    // `rows` are every row of marks, named or not: a name keeps clear of all of them.
    PhaseLabels(QCPAxisRect* axisRect, std::vector<MarkGroup> rows, const QFont& font, double markWidth,
                std::optional<Magnification> magnification);
    ~PhaseLabels() override;

    // The names' places in the figure as laid out now: in the order of the named rows. Names
    // in `inLegend` (by phase) are kept out of the axes.
    std::vector<PlacedName> place(const std::set<int>& inLegend);
    // The phases of the named rows, in their order.
    std::vector<int> namedPhases() const;
    // The names the legend carries from now on.
    void keepInLegend(std::set<int> phases) { inLegend_ = std::move(phases); }
    const std::set<int>& inLegend() const { return inLegend_; }
    // Each named row's name as drawn, for the legend's placement: its size, and its row.
    const FigureText& text(std::size_t named) const { return *labels_[named].text; }
    const MarkGroup& row(std::size_t named) const { return rows_[labels_[named].row]; }
    // The request of the names' placement, as the axes stand now.
    NameRequest request(const std::set<int>& inLegend) const;
    // The rows where they were laid out again (their bottoms and tops).
    void setRows(const std::vector<MarkGroup>& rows);
    // The places the figure's drawing settled on, kept while the axes show the figure's own view:
    // what was decided with the legend is what is drawn. Another view places the names anew.
    void settle(std::vector<PlacedName> placed);
    const std::vector<PlacedName>& settled() const { return settled_; }
    // Drawn after everything else drawn in the axes so far.
    void moveToTop() { moveToLayer(layer(), false); }

protected:
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;

private:
    struct Label {
        std::size_t row;  // into rows_
        QColor color;
        std::unique_ptr<FigureText> text;
        TextSize extent;
    };
    std::vector<MarkGroup> rows_;
    std::vector<Label> labels_;
    std::optional<Magnification> magnification_;
    std::set<int> inLegend_;
    std::vector<PlacedName> settled_;  // at the figure's own view
    QCPRange settledX_, settledY_;
    double gap_;        // between a name and what it keeps clear of, in pixels
    double markWidth_;  // in pixels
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
    // `minusSign`: negative labels written with U+2212 where the font has it, not with the hyphen.
    TickLabels(QCPAxis* axis, bool minusSign);
    ~TickLabels() override;

    // The labels of this axis; none when it has none.
    static TickLabels* of(const QCPAxis* axis);

    // Where each label shown now is drawn, in figure pixels.
    std::vector<PixelBox> boxes();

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
    // Where a label's anchor is and which of its sides or corners sits there.
    std::pair<QPointF, Qt::Alignment> anchor(const Tick& tick) const;

    QCPAxis* axis_;
    bool minusSign_;
    std::map<QString, std::unique_ptr<FigureText>> texts_;  // by label, set once
};

// An axis title in TeX-like notation, placed outside the tick labels as a fixed layout would.
class RichAxisTitle : public QCPLayerable {
public:
    RichAxisTitle(QCPAxis* axis, const QString& text, const QFont& font);
    ~RichAxisTitle() override;

    // The titles of this axis.
    static std::vector<RichAxisTitle*> of(const QCPAxis* axis);
    // Where it is drawn, in figure pixels.
    PixelBox box() const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    // How far out of the axes' frame the title starts.
    double reach() const;

    QCPAxis* axis_;
    std::unique_ptr<FigureText> text_;
};

// A legend entry with a sample (marker or line) and a label in TeX-like notation.
class RichLegendItem : public QCPAbstractLegendItem {
public:
    struct Sample {
        QPen pen;
        QCPScatterStyle marker;       // ssNone for a line sample
        bool reflectionMark = false;  // a reflection mark's upright stroke instead of a line
    };
    RichLegendItem(QCPLegend* legend, const QString& text, const QFont& font, Sample sample);
    ~RichLegendItem() override;

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;
    // The whole figure, not the entry's own rectangle: a text set a little larger on a device than
    // exact (a script in whole pixels of an image) is never cut.
    QRect clipRect() const override;

private:
    std::unique_ptr<FigureText> text_;
    Sample sample_;
};

}  // namespace velquin
