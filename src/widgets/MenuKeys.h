// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <QList>

class QMenuBar;
class QWidget;

namespace velquin {

// The desktop's keys for a standard command; `fallback` where the desktop has none (there is no
// Quit key in the Windows scheme, which the offscreen platform also uses).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback);

// Alt and a menu's first letter open it from anywhere in `window`, a field too. The titles stay
// as they are: a mnemonic marked in them would change every menu's text.
void openMenusByAltLetter(QMenuBar* menuBar, QWidget* window);

}  // namespace velquin
