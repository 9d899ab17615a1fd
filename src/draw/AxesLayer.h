// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <qcustomplot.h>

namespace velquin {

// Something drawn inside the axes rectangle, clipped to it, in plot units of its bottom and
// left axes.
class AxesLayer : public QCPLayerable {
public:
    AxesLayer(QCPAxisRect* axisRect, QCP::AntialiasedElement element)
        : QCPLayerable(axisRect->parentPlot(), QString(), axisRect), axisRect_(axisRect), element_(element)
    {
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        applyAntialiasingHint(painter, mAntialiased, element_);
    }
    QRect clipRect() const override { return axisRect_->rect(); }

    QCPAxisRect* axisRect_;

private:
    QCP::AntialiasedElement element_;
};

}  // namespace velquin
