#pragma once

namespace velquin {

// Qt's own debug, info and warning messages (a missing runtime folder under cron, font
// fallbacks) say nothing a user can act on: they are dropped, so that stderr holds this
// program's messages only. Critical and fatal ones still show. Setting QT_LOGGING_RULES, as a
// developer does to see Qt's messages, keeps them all.
void quietLibraryMessages();

}  // namespace velquin
