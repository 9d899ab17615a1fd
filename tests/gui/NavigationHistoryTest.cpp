// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"
#include "plotarea/NavigationToolbar.h"

#include <QAction>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace velquin;
using namespace velquin::test;

namespace {

struct View {
    QCPRange x, y;
    bool operator==(const View&) const = default;
};

std::ostream& operator<<(std::ostream& os, const View& v)
{
    return os << "x " << v.x.lower << ".." << v.x.upper << ", y " << v.y.lower << ".." << v.y.upper;
}

// A freshly drawn pattern with its toolbar, driven by the mouse as a user drives it.
struct Navigator {
    std::unique_ptr<FigureCanvas> canvas = patternCanvas(300);
    NavigationToolbar bar{canvas.get()};

    View view() const { return {canvas->xAxis->range(), canvas->yAxis->range()}; }
    QPointF at(double x, double y) const { return {canvas->xAxis->coordToPixel(x), canvas->yAxis->coordToPixel(y)}; }

    // A left-button drag: press, two moves, release.
    void drag(QPointF from, QPointF to)
    {
        auto send = [this](QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, pos, canvas->mapToGlobal(pos), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(canvas.get(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void zoom(double x0, double y0, double x1, double y1)
    {
        if (!bar.zoomAction()->isChecked())
            bar.zoomAction()->trigger();
        drag(at(x0, y0), at(x1, y1));
    }
    void pan(QPointF by)
    {
        if (!bar.panAction()->isChecked())
            bar.panAction()->trigger();
        const QPointF centre = canvas->axisRect()->rect().center();
        drag(centre, centre + by);
    }
};

enum class Step { ZoomOnPeak, ZoomFurther, PanRight };

void perform(Navigator& n, Step step)
{
    switch (step) {
    case Step::ZoomOnPeak: n.zoom(25, 20, 35, 90); break;
    case Step::ZoomFurther: n.zoom(28, 40, 31, 80); break;
    case Step::PanRight: n.pan({-60, 20}); break;
    }
}

}  // namespace

TEST(NavigationHistory, EveryZoomAndPanIsOneStepBackAndForward)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"two zooms", {Step::ZoomOnPeak, Step::ZoomFurther}},
        {"pan then zoom", {Step::PanRight, Step::ZoomOnPeak}},
        {"zoom then pan", {Step::ZoomOnPeak, Step::PanRight}},
        {"two pans", {Step::PanRight, Step::PanRight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Navigator n;
        std::vector<View> views{n.view()};
        EXPECT_FALSE(n.bar.backAction()->isEnabled());
        for (Step step : c.steps) {
            perform(n, step);
            ASSERT_NE(n.view(), views.back()) << "the step did not move the view";
            views.push_back(n.view());
            EXPECT_TRUE(n.bar.backAction()->isEnabled());
            EXPECT_FALSE(n.bar.forwardAction()->isEnabled());
        }
        for (std::size_t i = views.size() - 1; i > 0; --i) {
            n.bar.backAction()->trigger();
            EXPECT_EQ(n.view(), views[i - 1]) << "back to view " << i - 1;
        }
        EXPECT_FALSE(n.bar.backAction()->isEnabled());
        for (std::size_t i = 1; i < views.size(); ++i) {
            n.bar.forwardAction()->trigger();
            EXPECT_EQ(n.view(), views[i]) << "forward to view " << i;
        }
        EXPECT_FALSE(n.bar.forwardAction()->isEnabled());
    }
}

// A step taken after Back starts a new branch: the views that were forward are gone, and Back
// from the new view leads to the view the step was taken from.
TEST(NavigationHistory, AStepAfterBackDropsTheForwardViews)
{
    Navigator n;
    const View home = n.view();
    perform(n, Step::ZoomOnPeak);
    const View zoomed = n.view();
    perform(n, Step::ZoomFurther);
    n.bar.backAction()->trigger();
    ASSERT_EQ(n.view(), zoomed);
    EXPECT_TRUE(n.bar.forwardAction()->isEnabled());

    perform(n, Step::PanRight);
    const View panned = n.view();
    EXPECT_FALSE(n.bar.forwardAction()->isEnabled());
    n.bar.backAction()->trigger();
    EXPECT_EQ(n.view(), zoomed);
    n.bar.backAction()->trigger();
    EXPECT_EQ(n.view(), home);
    EXPECT_FALSE(n.bar.backAction()->isEnabled());
    n.bar.forwardAction()->trigger();
    n.bar.forwardAction()->trigger();
    EXPECT_EQ(n.view(), panned);
    EXPECT_FALSE(n.bar.forwardAction()->isEnabled());
}

// A reload draws a fresh figure of the new data and carries the navigation over: a view the user
// moved to stays, a view at Home follows the new data, and margins set with the toolbar stay.
TEST(NavigationHistory, AFreshFigureKeepsAMovedViewAndFollowsTheDataAtHome)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QAction* (NavigationToolbar::*lastly)() const;  // a button pressed after the steps
        bool followsNewData;
    };
    const Case cases[] = {
        {"never moved", {}, nullptr, true},
        {"zoomed", {Step::ZoomOnPeak}, nullptr, false},
        {"zoomed, then Home", {Step::ZoomOnPeak, Step::ZoomFurther}, &NavigationToolbar::homeAction, true},
        {"zoomed, then Back to the start", {Step::ZoomOnPeak}, &NavigationToolbar::backAction, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Navigator n;
        for (Step step : c.steps)
            perform(n, step);
        if (c.lastly)
            (n.bar.*c.lastly)()->trigger();
        const View moved = n.view();

        // The new data reach further: the fresh figure's own view is wider.
        auto fresh = patternCanvas(300);
        fresh->xAxis->setRange(0, 120);
        NavigationToolbar bar{fresh.get()};
        const View ownView{fresh->xAxis->range(), fresh->yAxis->range()};
        bar.continueNavigation(n.bar.navigation());
        const View shown{fresh->xAxis->range(), fresh->yAxis->range()};
        EXPECT_EQ(shown, c.followsNewData ? ownView : moved);
        // Home is the fresh figure's own view.
        bar.homeAction()->trigger();
        EXPECT_EQ((View{fresh->xAxis->range(), fresh->yAxis->range()}), ownView);
    }
}

TEST(NavigationHistory, AFreshFigureKeepsTheMarginsSetWithTheToolbar)
{
    Navigator n;
    const FigureCanvas::Fraction drawnWith = n.canvas->axesFraction();
    {
        auto fresh = patternCanvas(300);
        NavigationToolbar bar{fresh.get()};
        bar.continueNavigation(n.bar.navigation());
        EXPECT_EQ(fresh->axesFraction(), drawnWith) << "margins nobody moved stay as the settings say";
    }
    const FigureCanvas::Fraction moved{0.4, 0.2, 0.2, 0.6};
    n.canvas->setAxesFraction(moved);  // as the margins dialog does
    auto fresh = patternCanvas(300);
    NavigationToolbar bar{fresh.get()};
    bar.continueNavigation(n.bar.navigation());
    EXPECT_EQ(fresh->axesFraction(), moved);
}
