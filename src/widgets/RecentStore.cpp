#include "widgets/RecentStore.h"

#include "session/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

#include <string>
#include <vector>

namespace velquin {

namespace {

const QString kFolderKey = QStringLiteral("dialogs/folder");

// An INI file in the user's configuration folder on every system; tests move it with
// QSettings::setPath.
QSettings userSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("velquin"), QStringLiteral("velquin"));
}

QString keyOf(RecentStore::Kind kind)
{
    return kind == RecentStore::Kind::Pattern ? QStringLiteral("recent/patterns") : QStringLiteral("recent/styles");
}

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
    if (paths.isEmpty())
        settings.remove(keyOf(kind));
    else
        settings.setValue(keyOf(kind), paths);
}

QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

}  // namespace

QStringList RecentStore::files(Kind kind)
{
    const RecentFiles recent = read(userSettings(), kind);
    QStringList paths;
    for (const std::string& path : recent.paths())
        paths << QString::fromStdString(path);
    return paths;
}

void RecentStore::opened(Kind kind, const QString& path)
{
    QSettings settings = userSettings();
    RecentFiles recent = read(settings, kind);
    recent.add(absolute(path).toStdString());
    write(settings, kind, recent);
    rememberFolderOf(path);
}

bool RecentStore::choose(Kind kind, const QString& path)
{
    QSettings settings = userSettings();
    RecentFiles recent = read(settings, kind);
    const bool exists = recent.choose(path.toStdString(), QFileInfo::exists(path));
    if (!exists)
        write(settings, kind, recent);
    return exists;
}

void RecentStore::clear()
{
    QSettings settings = userSettings();
    for (Kind kind : {Kind::Pattern, Kind::Style})
        write(settings, kind, RecentFiles());
}

QString RecentStore::lastFolder()
{
    const QString folder = userSettings().value(kFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString RecentStore::rememberFolderOf(const QString& chosen)
{
    if (!chosen.isEmpty())
        userSettings().setValue(kFolderKey, QFileInfo(absolute(chosen)).absolutePath());
    return chosen;
}

}  // namespace velquin
