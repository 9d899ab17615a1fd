// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/MenuKeys.h"

#include <QAction>
#include <QMenuBar>
#include <QShortcut>

namespace velquin {

// Supplies key bindings for standard commands and for opening menus; the two functions share no
// state. The fallback is used only when the platform lists no binding at all, never added to an
// existing list.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QList<QKeySequence>{fallback} : keys;
}

void openMenusByAltLetter(QMenuBar* menuBar, QWidget* window)
{
    for (QAction* menu : menuBar->actions()) {
        // The title must not be empty, since front() reads its first character.
        const QChar letter = menu->text().front();
        // A title "File" gives "F", which parses to Key_F and is joined with Alt.
        auto* opener = new QShortcut(QKeySequence(Qt::ALT | QKeySequence(QString(letter))[0].key()), window);
        QObject::connect(opener, &QShortcut::activated, menuBar, [menuBar, menu] { menuBar->setActiveAction(menu); });
    }
}

}  // namespace velquin
