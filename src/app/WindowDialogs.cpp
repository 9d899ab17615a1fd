// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/WindowDialogs.h"

#include "widgets/DialogProvider.h"
#include "widgets/RecentStore.h"

namespace velquin {

QString WindowDialogs::askOpenFile(const QString& title, const QString& filters)
{
    return dialogs_.openFileName(parent_, title, filters);
}

QStringList WindowDialogs::askOpenFiles(const QString& title, const QString& filters)
{
    return dialogs_.openFileNames(parent_, title, filters);
}

QString WindowDialogs::askFolder(const QString& title)
{
    return dialogs_.existingFolder(parent_, title);
}

QString WindowDialogs::askSaveFile(const QString& title, const QString& filters)
{
    return dialogs_.saveFileName(parent_, title, filters);
}

void WindowDialogs::startIn(const QString& folder)
{
    RecentStore::startDialogsIn(folder);
}

bool WindowDialogs::confirmOverwrite(const QString& path)
{
    return dialogs_.confirmOverwrite(parent_, path);
}

std::optional<QString> WindowDialogs::askText(const QString& title, const QString& label, const QString& text)
{
    return dialogs_.askText(parent_, title, label, text);
}

std::optional<QString> WindowDialogs::askColor(const QString& title)
{
    return dialogs_.chooseColor(parent_, title);
}

std::optional<ExportChoice> WindowDialogs::askExport(const ExportChoice& suggested, const ExportCheck& check)
{
    return dialogs_.exportChoice(parent_, suggested, check);
}

}  // namespace velquin
