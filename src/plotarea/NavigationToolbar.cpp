// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotarea/NavigationToolbar.h"

#include "draw/FigureCanvas.h"
#include "plotarea/MarginsDialog.h"
#include "plotarea/ToolbarIcons.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace velquin {

// Expects a canvas whose figure is already drawn: its present ranges become the first view of the
// history and its axes rectangle the one that later moves are measured against.
NavigationToolbar::NavigationToolbar(FigureCanvas* canvas, QWidget* parent) : QToolBar(parent), canvas_(canvas)
{
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    home_ = addAction(toolbarIcon(ToolbarIcon::Home), tr("Reset original view"));
    back_ = addAction(toolbarIcon(ToolbarIcon::Back), tr("Back to previous view"));
    forward_ = addAction(toolbarIcon(ToolbarIcon::Forward), tr("Forward to next view"));
    addSeparator();
    pan_ = addAction(toolbarIcon(ToolbarIcon::Pan), tr("Pan axes with the left mouse button"));
    zoom_ = addAction(toolbarIcon(ToolbarIcon::Zoom), tr("Zoom to rectangle"));
    pan_->setCheckable(true);
    zoom_->setCheckable(true);
    addSeparator();
    margins_ = addAction(toolbarIcon(ToolbarIcon::Margins), tr("Configure figure margins"));
    save_ = addAction(toolbarIcon(ToolbarIcon::Save), tr("Save the figure as shown"));
    for (QAction* a : actions())
        a->setToolTip(a->text());

    position_ = new QLabel(this);
    position_->setMinimumWidth(220);
    position_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QWidget* spacer = new QWidget(this);
    // Takes up the free width, which pushes the position label to the right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);
    addWidget(position_);

    // From here on the history is never empty, which Home and pushView rely on when they read an
    // entry without a check.
    history_.append(currentView());
    ownAxes_ = canvas_->axesFraction();
    updateHistoryActions();

    // Home is a new step, not a jump to the start of the history, so Back returns to the view left
    // by it. Pressed at the first view, it adds nothing.
    connect(home_, &QAction::triggered, this, [this] {
        applyView(history_.front());
        pushView();
    });
    connect(back_, &QAction::triggered, this, [this] {
        if (current_ > 0)
            applyView(history_[--current_]);
        updateHistoryActions();
    });
    connect(forward_, &QAction::triggered, this, [this] {
        if (current_ + 1 < history_.size())
            applyView(history_[++current_]);
        updateHistoryActions();
    });
    // triggered comes from the user and not from setChecked, so setMode can set both buttons
    // without being called again. Clicking the active tool unchecks it and ends its mode.
    connect(pan_, &QAction::triggered, this, [this] { setMode(pan_->isChecked() ? Mode::Pan : Mode::None); });
    connect(zoom_, &QAction::triggered, this, [this] { setMode(zoom_->isChecked() ? Mode::Zoom : Mode::None); });
    connect(margins_, &QAction::triggered, this, &NavigationToolbar::editMargins);
    connect(save_, &QAction::triggered, this, [this] { emit saveRequested(canvas_); });

    // A finished drag is one step of the history: the axes have moved by the time the button
    // is released. A zoom rectangle is applied only after that signal; see setMode.
    connect(canvas_, &QCustomPlot::mouseRelease, this, [this](QMouseEvent*) { pushView(); });
    connect(canvas_, &QCustomPlot::mouseMove, this, &NavigationToolbar::showPosition);
    // The read-out is of the pointer: it goes when the pointer leaves the plot.
    canvas_->installEventFilter(this);
}

bool NavigationToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas_ && event->type() == QEvent::Leave)
        position_->clear();
    // The event is only observed; the canvas still gets it.
    return QToolBar::eventFilter(watched, event);
}

NavigationToolbar::View NavigationToolbar::currentView() const
{
    const auto [x0, x1] = FigureCanvas::orientedRange(canvas_->xAxis);
    const auto [y0, y1] = FigureCanvas::orientedRange(canvas_->yAxis);
    return {x0, x1, y0, y1};
}

void NavigationToolbar::applyView(const View& view)
{
    FigureCanvas::setOrientedRange(canvas_->xAxis, view.x0, view.x1);
    FigureCanvas::setOrientedRange(canvas_->yAxis, view.y0, view.y1);
    canvas_->placeLegendForView();
    canvas_->replot();
}

void NavigationToolbar::pushView()
{
    const View view = currentView();
    // A click without a drag, or a release before the zoom is applied, leaves the ranges exactly
    // equal and adds no step.
    if (view == history_[current_])
        return;
    // A drag or a zoom rectangle moved the view: the legend moves off what it shows now.
    canvas_->placeLegendForView();
    canvas_->replot();
    // A new view drops the steps ahead of the one shown: with four views and current_ at 1, two
    // are kept, the new one is third and current_ becomes 2.
    history_.resize(current_ + 1);
    history_.append(view);
    current_ = int(history_.size()) - 1;
    updateHistoryActions();
}

void NavigationToolbar::updateHistoryActions()
{
    back_->setEnabled(current_ > 0);
    forward_->setEnabled(current_ + 1 < history_.size());
}

// The one place that keeps pan and zoom exclusive: buttons and canvas are set together from the
// mode.
void NavigationToolbar::setMode(Mode mode)
{
    pan_->setChecked(mode == Mode::Pan);
    zoom_->setChecked(mode == Mode::Zoom);
    canvas_->setInteraction(QCP::iRangeDrag, mode == Mode::Pan);
    // The plot connects its zoom handler to the rectangle whenever the mode is set. Connecting
    // the history after it makes the step record the zoomed view, not the one before.
    disconnect(zoomStep_);
    canvas_->setSelectionRectMode(mode == Mode::Zoom ? QCP::srmZoom : QCP::srmNone);
    zoomStep_ = connect(canvas_->selectionRect(), &QCPSelectionRect::accepted, this, [this] { pushView(); });
}

// The axes rectangle is included only if it differs from the one the figure was drawn with, so an
// empty movedAxes leaves the next figure its own margins.
NavigationToolbar::Navigation NavigationToolbar::navigation() const
{
    const AxesFraction axes = canvas_->axesFraction();
    return {history_, current_, pan_->isChecked(), zoom_->isChecked(),
            axes == ownAxes_ ? std::nullopt : std::optional(axes)};
}

void NavigationToolbar::continueNavigation(const Navigation& navigation)
{
    // Mode and axes come before the early return, so they carry over even when the history holds a
    // single view.
    setMode(navigation.panning ? Mode::Pan : navigation.zooming ? Mode::Zoom : Mode::None);
    keepMovedAxes(navigation);
    if (navigation.history.size() <= 1)
        return;
    const View oldHome = navigation.history.front();
    // Copied, since the next line replaces the history it comes from. With H the old home and N
    // the new one, the views H, A, H, B become N, A, N, B.
    const View home = history_.front();
    history_ = navigation.history;
    for (View& view : history_)
        if (view == oldHome)
            view = home;
    // Keeps the index within the history taken over, as applyView reads that entry at once.
    current_ = std::clamp(navigation.current, 0, int(history_.size()) - 1);
    applyView(history_[current_]);
    updateHistoryActions();
}

void NavigationToolbar::keepMovedAxes(const Navigation& navigation)
{
    if (navigation.movedAxes) {
        // ownAxes_ stays as it was, so navigation() reports the rectangle as moved again and it
        // can pass on to the following figure too.
        canvas_->setAxesFraction(*navigation.movedAxes);
        canvas_->replot();
    }
}

QString NavigationToolbar::positionText() const
{
    return position_->text();
}

void NavigationToolbar::showPosition(QMouseEvent* event)
{
    const QPointF p = event->position();
    if (!canvas_->axisRect()->rect().contains(p.toPoint())) {
        position_->clear();
        return;
    }
    const double x = canvas_->xAxis->pixelToCoord(p.x());
    const double y = canvas_->yAxis->pixelToCoord(p.y());
    // The point 12.3456, 7.891 reads "x=12.346  y=7.89".
    position_->setText(QStringLiteral("x=%1  y=%2").arg(x, 0, 'f', 3).arg(y, 0, 'f', 2));
}

void NavigationToolbar::editMargins()
{
    // The dialog changes the canvas while it is open, so its result is not needed. Margins are no
    // step of the history, whose views hold axis ranges only.
    MarginsDialog dialog(canvas_, this);
    dialog.exec();
}

}  // namespace velquin
