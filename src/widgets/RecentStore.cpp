// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/RecentStore.h"

#include "session/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <string>
#include <vector>

namespace velquin {

namespace {

// Keeps the two recent lists and the dialog folder in one INI file. Functions that read or write
// it ask usable() first, then open their own QSettings; the lists pass through RecentFiles, which
// read() fills and write() stores. The one thing held in memory between calls is the folder
// override, which settingsPath() consults each time.
const QString kFolderKey = QStringLiteral("dialogs/folder");

// Returned by reference so that useFolder() can assign to it. The static is built on first use, so
// it does not depend on initialisation order.
QString& settingsFolder()
{
    static QString folder;
    return folder;
}

// An INI file in the user's configuration folder on every system.
QString settingsPath()
{
    const QString folder = settingsFolder().isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               : settingsFolder();
    return folder + QStringLiteral("/velquin/velquin.ini");
}

// Only called once unusableReason() found the file safe to read.
QSettings userSettings()
{
    return QSettings(settingsPath(), QSettings::IniFormat);
}

bool usable()
{
    return RecentStore::unusableReason().isEmpty();
}

QString keyOf(RecentStore::Kind kind)
{
    return kind == RecentStore::Kind::Pattern ? QStringLiteral("recent/patterns") : QStringLiteral("recent/styles");
}

// A missing key yields an empty string list and so a RecentFiles built from nothing.
RecentFiles read(const QSettings& settings, RecentStore::Kind kind)
{
    std::vector<std::string> stored;
    for (const QString& path : settings.value(keyOf(kind)).toStringList())
        stored.push_back(path.toStdString());
    return RecentFiles(stored);
}

void write(QSettings& settings, RecentStore::Kind kind, const RecentFiles& recent)
{
    QStringList paths;
    for (const std::string& path : recent.paths())
        paths << QString::fromStdString(path);
    // An empty list removes its key; read() then finds no entries, just as on a first run.
    if (paths.isEmpty())
        settings.remove(keyOf(kind));
    else
        settings.setValue(keyOf(kind), paths);
}

// Resolved when stored, so that an entry still names the same file when a later run starts in
// another directory.
QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

}  // namespace

QStringList RecentStore::files(Kind kind)
{
    if (!usable())
        return {};
    const RecentFiles recent = read(userSettings(), kind);
    QStringList paths;
    for (const std::string& path : recent.paths())
        paths << QString::fromStdString(path);
    return paths;
}

void RecentStore::opened(Kind kind, const QString& path)
{
    if (!usable())
        return;
    QSettings settings = userSettings();
    RecentFiles recent = read(settings, kind);
    recent.add(absolute(path).toStdString());
    write(settings, kind, recent);
    // This opens a second QSettings on the same file while the first is alive. Instances in one
    // process share their changes, so both the list and the folder are kept.
    rememberFolderOf(path);
}

bool RecentStore::choose(Kind kind, const QString& path)
{
    // Without settings there is no list to correct, and the answer rests on the disk alone.
    if (!usable())
        return QFileInfo::exists(path);
    QSettings settings = userSettings();
    RecentFiles recent = read(settings, kind);
    const bool exists = recent.choose(path.toStdString(), QFileInfo::exists(path));
    // Only a vanished file changes what is stored; opened() is what records a new order.
    if (!exists)
        write(settings, kind, recent);
    return exists;
}

void RecentStore::clear()
{
    if (!usable())
        return;
    QSettings settings = userSettings();
    // Only the two list keys are touched, so the dialog folder survives.
    for (Kind kind : {Kind::Pattern, Kind::Style})
        write(settings, kind, RecentFiles());
}

QString RecentStore::lastFolder()
{
    if (!usable())
        return {};
    const QString folder = userSettings().value(kFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RecentStore::useFolder(const QString& folder)
{
    settingsFolder() = folder;
}

QString RecentStore::unusableReason()
{
    const QFileInfo file(settingsPath());
    // A file that does not exist yet is accepted, because QSettings creates it on the first write.
    if (!file.exists() || file.isFile())
        return {};
    return file.absoluteFilePath() + QStringLiteral(" is not a regular file; recent files are not kept");
}

void RecentStore::startDialogsIn(const QString& folder)
{
    // cleanPath() tidies the stored text: "/data/../plots/" becomes "/plots".
    if (!folder.isEmpty() && usable())
        userSettings().setValue(kFolderKey, QDir::cleanPath(absolute(folder)));
}

QString RecentStore::rememberFolderOf(const QString& chosen)
{
    // For "/data/run.txt" this stores "/data". It works on the name only, so a file about to be
    // saved need not exist yet.
    if (!chosen.isEmpty() && usable())
        userSettings().setValue(kFolderKey, QFileInfo(absolute(chosen)).absolutePath());
    return chosen;
}

}  // namespace velquin
