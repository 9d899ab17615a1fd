// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FullScreenApp.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace velquin {

// Sizes a window from "WxH+X+Y" texts and swaps two such geometries on Escape. The constructor
// applies the large one and stores the small one in _small; each toggle then reads the window's
// current geometry, applies the stored text and keeps the one just read.
FullScreenApp::FullScreenApp(QWidget* screen_) : screen(screen_), _small(QStringLiteral("400x200+0+0"))
{
    const auto [height, width] = screen_dim();
    // A 1920 by 1080 screen gives "1917x1077+0+0".
    applyGeometry(screen, QStringLiteral("%1x%2+0+0").arg(width - 3).arg(height - 3));
    // Window-wide, so that Escape toggles wherever the focus is, a field included;
    // tool windows are windows of their own and do not react.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), screen, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, screen, [this] { toggle_screen(); });
}

void FullScreenApp::toggle_screen()
{
    // Read before applyGeometry changes the window, or the size to return to would be lost.
    const QString current = geometryText(screen);
    applyGeometry(screen, _small);
    _small = current;
}

std::pair<int, int> FullScreenApp::screen_dim() const
{
    QScreen* s = screen->screen() ? screen->screen() : QGuiApplication::primaryScreen();
    const QSize size = s->geometry().size();
    return {size.height(), size.width()};
}

QString FullScreenApp::geometryText(const QWidget* window)
{
    return QStringLiteral("%1x%2+%3+%4").arg(window->width()).arg(window->height()).arg(window->x()).arg(window->y());
}

void FullScreenApp::applyGeometry(QWidget* window, const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)([+-]\\d+)([+-]\\d+)$"));
    const auto match = pattern.match(text);
    // Text of another form leaves the window as it is.
    if (!match.hasMatch())
        return;
    // "400x200+0+0" gives a size of 400 by 200 at 0, 0; the captured sign is part of the number.
    window->resize(match.captured(1).toInt(), match.captured(2).toInt());
    window->move(match.captured(3).toInt(), match.captured(4).toInt());
}

}  // namespace velquin
