// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velquin {

// For programs run from scripts, cron and CI: Qt's own debug, info and warning messages (a
// missing runtime folder, font fallbacks) say nothing a user can act on there, so they are
// dropped and stderr holds this program's messages only. Critical and fatal ones still show. Setting QT_LOGGING_RULES,
// as a developer does to see Qt's messages, keeps them all.
void quietLibraryMessages();

}  // namespace velquin
