// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotarea/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velquin {

namespace {

// Names to look up in the desktop's icon theme. A theme may lack any of them, as toolbarIcon has a
// drawing to fall back on.
QString themeName(ToolbarIcon which)
{
    // Without a default case, compilers can warn when a new icon has no name here.
    switch (which) {
    case ToolbarIcon::Home: return QStringLiteral("go-home");
    case ToolbarIcon::Back: return QStringLiteral("go-previous");
    case ToolbarIcon::Forward: return QStringLiteral("go-next");
    case ToolbarIcon::Pan: return QStringLiteral("transform-move");
    case ToolbarIcon::Zoom: return QStringLiteral("zoom-select");
    case ToolbarIcon::Margins: return QStringLiteral("configure");
    case ToolbarIcon::Save: return QStringLiteral("document-save");
    }
    return {};
}

// Simple line drawings on a 24 x 24 grid.
void drawGlyph(QPainter& p, ToolbarIcon which)
{
    QPainterPath path;
    switch (which) {
    case ToolbarIcon::Home:
        // y grows downwards, so the roof rises from 12 to its ridge at 4. Each moveTo starts a
        // separate stroke; without it a line would join the parts.
        path.moveTo(3, 12);
        path.lineTo(12, 4);
        path.lineTo(21, 12);
        path.moveTo(6, 10);
        path.lineTo(6, 20);
        path.lineTo(18, 20);
        path.lineTo(18, 10);
        path.addRect(10, 14, 4, 6);
        break;
    case ToolbarIcon::Back:
        path.moveTo(20, 12);
        path.lineTo(5, 12);
        path.moveTo(11, 6);
        path.lineTo(5, 12);
        path.lineTo(11, 18);
        break;
    case ToolbarIcon::Forward:
        path.moveTo(4, 12);
        path.lineTo(19, 12);
        path.moveTo(13, 6);
        path.lineTo(19, 12);
        path.lineTo(13, 18);
        break;
    case ToolbarIcon::Pan:
        // The two crossing lines come first, then an arrowhead at each of their four ends.
        path.moveTo(12, 2);
        path.lineTo(12, 22);
        path.moveTo(2, 12);
        path.lineTo(22, 12);
        path.moveTo(9, 5);
        path.lineTo(12, 2);
        path.lineTo(15, 5);
        path.moveTo(9, 19);
        path.lineTo(12, 22);
        path.lineTo(15, 19);
        path.moveTo(5, 9);
        path.lineTo(2, 12);
        path.lineTo(5, 15);
        path.moveTo(19, 9);
        path.lineTo(22, 12);
        path.lineTo(19, 15);
        break;
    case ToolbarIcon::Zoom:
        // At 45 degrees the lens ends near 10 + 6.5 x 0.707 = 14.6, so the handle starting at 15
        // just meets it.
        path.addEllipse(QPointF(10, 10), 6.5, 6.5);
        path.moveTo(15, 15);
        path.lineTo(21, 21);
        path.addRect(7, 7, 6, 6);
        break;
    case ToolbarIcon::Margins:
        path.addRect(2.5, 2.5, 19, 19);
        path.addRect(7, 6, 11, 10);
        // The two ticks span the gap between the rectangles: on the left from 2.5 to 7, at the
        // bottom from 6 + 10 = 16 to 2.5 + 19 = 21.5.
        path.moveTo(2.5, 11);
        path.lineTo(7, 11);
        path.moveTo(12, 16);
        path.lineTo(12, 21.5);
        break;
    case ToolbarIcon::Save:
        path.moveTo(3, 3);
        path.lineTo(18, 3);
        path.lineTo(21, 6);
        path.lineTo(21, 21);
        path.lineTo(3, 21);
        // Draws the left side, from the last point back to 3, 3.
        path.closeSubpath();
        path.addRect(7, 3, 9, 6);
        path.addRect(6, 13, 12, 8);
        break;
    }
    p.drawPath(path);
}

QIcon drawnIcon(ToolbarIcon which)
{
    QIcon icon;
    // The larger pixmap serves screens with two device pixels to one.
    for (int size : {24, 48}) {
        QPixmap pixmap(size, size);
        // A new pixmap's content is undefined until it is filled.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The glyph keeps its 24-unit coordinates at both sizes. At 48 the factor is 2, and the
        // 1.6 pen becomes 3.2 pixels wide with it.
        p.scale(size / 24.0, size / 24.0);
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        drawGlyph(p, which);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

// The fallback is an argument, so it is drawn on each call, even when the theme has the icon.
QIcon toolbarIcon(ToolbarIcon which)
{
    return QIcon::fromTheme(themeName(which), drawnIcon(which));
}

}  // namespace velquin
