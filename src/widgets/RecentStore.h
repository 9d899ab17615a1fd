// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace velquin {

// What Velquin keeps between runs, in the user's settings (an INI file, ~/.config/velquin/
// velquin.ini on Linux): the pattern and style files last opened, for File > Open Recent, and the
// folder the file dialogs start in. Nothing else: every figure setting, colour and field starts at
// its default. Each call reads or writes the settings afresh, so that several running windows
// keep each other's files.
class RecentStore {
public:
    enum class Kind { Pattern, Style };

    // Newest first, as absolute paths.
    static QStringList files(Kind kind);
    // A file was opened: it comes first in its list, and the dialogs start in its folder.
    static void opened(Kind kind, const QString& path);
    // A file was chosen from the menu; false when it no longer exists, and then it has left the list.
    static bool choose(Kind kind, const QString& path);
    // Empties both lists.
    static void clear();

    // The folder the file dialogs start in: the last one a file was chosen or opened in. Empty
    // when there is none yet or it no longer exists; the toolkit then starts in the current one.
    static QString lastFolder();
    // A file was chosen in a dialog (empty: cancelled, nothing to keep). Returns `chosen`.
    static QString rememberFolderOf(const QString& chosen);
    // The next file dialogs start in `folder`.
    static void startDialogsIn(const QString& folder);

    // The settings live in `folder`/velquin/velquin.ini instead of the user's configuration
    // folder (for tests); an empty folder returns to the user's.
    static void useFolder(const QString& folder);
    // Why the settings cannot be kept, empty when they can: a settings file that is no regular
    // file (a pipe would block the program when read, a device never ends) is never opened, and
    // then nothing is kept or offered.
    static QString unusableReason();
};

}  // namespace velquin
