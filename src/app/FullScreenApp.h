// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <utility>

class QWidget;

namespace velquin {

// Sizes a window to fill the screen, three pixels short in each direction, and lets Escape swap
// between that and a small window. The window keeps its frame and stays freely movable.
class FullScreenApp {
public:
    explicit FullScreenApp(QWidget* screen);

    // Swaps the window's current geometry with the stored one.
    void toggle_screen();
    // (screen height, screen width) in pixels, height first.
    std::pair<int, int> screen_dim() const;

    QString small() const { return _small; }

    // "WxH+X+Y" of a window, and its reverse.
    static QString geometryText(const QWidget* window);
    static void applyGeometry(QWidget* window, const QString& text);

private:
    QWidget* screen;
    QString _small;
};

}  // namespace velquin
