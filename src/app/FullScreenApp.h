// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <utility>

class QWidget;

namespace velquin {

// Sizes a window to fill the screen, three pixels short in each direction, and lets Escape swap
// between that and a small window. The window keeps its frame and stays freely movable.
class FullScreenApp {
public:
    // `escapeTaken`, when given, is asked first at each Escape: true when it used the key for
    // something of its own (stopping long work), and the window then stays as it is.
    explicit FullScreenApp(QWidget* screen, std::function<bool()> escapeTaken = {});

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
