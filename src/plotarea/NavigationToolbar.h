// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/GraphSettings.h"

#include <QToolBar>
#include <QVector>

#include <optional>

class QLabel;
class QMouseEvent;

namespace velquin {

class FigureCanvas;

// The standard navigation tools for one canvas: reset view, back and forward through the
// view history, pan, zoom to a rectangle, figure margins, save the shown view, and the cursor
// position in data coordinates.
class NavigationToolbar : public QToolBar {
    Q_OBJECT
public:
    NavigationToolbar(FigureCanvas* canvas, QWidget* parent = nullptr);

    QAction* homeAction() const { return home_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* panAction() const { return pan_; }
    QAction* zoomAction() const { return zoom_; }
    QAction* marginsAction() const { return margins_; }
    QAction* saveAction() const { return save_; }
    QString positionText() const;

    struct View {
        double x0, x1, y0, y1;
        bool operator==(const View&) const = default;
    };
    // Where the user navigated to: the view history, the step shown, the mode, and the axes
    // rectangle when the user moved it with the margins dialog.
    struct Navigation {
        QVector<View> history;
        int current = 0;
        bool panning = false;
        bool zooming = false;
        std::optional<AxesFraction> movedAxes;
    };
    Navigation navigation() const;
    // Carries a navigation over to this toolbar's fresh figure: the views, mode and moved axes
    // stay, and the figure's own view (the first of the history, and every step the user took
    // with Home) becomes the fresh figure's own, so a view at Home follows the new data. Nothing
    // changes when the user had not navigated away from the first view.
    void continueNavigation(const Navigation& navigation);
    // Only the axes rectangle the user moved carries over; the fresh figure keeps its own view.
    void keepMovedAxes(const Navigation& navigation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The user asked to save the view as shown; the owner asks for a file name.
    void saveRequested(FigureCanvas* canvas);

private:
    View currentView() const;
    void applyView(const View& view);
    void pushView();
    void updateHistoryActions();
    // What a left-button drag does: nothing, pan or zoom to a rectangle.
    enum class Mode { None, Pan, Zoom };
    void setMode(Mode mode);
    void showPosition(QMouseEvent* event);
    void editMargins();

    FigureCanvas* canvas_;
    QVector<View> history_;
    int current_ = 0;
    AxesFraction ownAxes_;  // the axes rectangle the figure was drawn with
    QMetaObject::Connection zoomStep_;
    QAction* home_;
    QAction* back_;
    QAction* forward_;
    QAction* pan_;
    QAction* zoom_;
    QAction* margins_;
    QAction* save_;
    QLabel* position_;
};

}  // namespace velquin
