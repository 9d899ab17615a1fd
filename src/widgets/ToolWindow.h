#pragma once

#include <QSize>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace velquin {

// The skeleton the Edit Graph and Edit Colors windows share: the window look, a grid at the top
// left, a heading over the first three columns and, at the bottom right, the button that asks
// for a redraw. Whoever draws closes the window once the drawing took the new values.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kOpenSize{600, 400};

    QGridLayout* grid() const { return grid_; }

signals:
    void redrawRequested();
    // A value the window was given cannot be used and was not taken; the owner reports why.
    void refused(const QString& message);

protected:
    ToolWindow(const QString& heading, QWidget* parent);

    QLabel* heading() const { return heading_; }
    QWidget* host() const;
    // Places the button that ends the window's work and opens the window at its size.
    QPushButton* addRedrawButton(const QString& text);

private:
    QGridLayout* grid_;
    QLabel* heading_;
};

}  // namespace velquin
