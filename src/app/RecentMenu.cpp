// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/RecentMenu.h"

#include "base/PathKind.h"
#include "base/ShownText.h"
#include "cli/PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStandardPaths>

namespace velquin {

namespace {

// Wide enough for a deep folder; a longer path loses its middle, never its file name's end.
constexpr int kEntryWidthInChars = 60;
// Room for what a path can bring in, cleaned of characters a menu cannot show.
constexpr std::size_t kMaxPathChars = 1000;

// The text of the path in a menu: the home folder as ~, invisible characters by code point,
// shortened in the middle to fit, and '&' kept from becoming a shortcut key.
QString entryPath(const QString& path, const QFontMetrics& metrics)
{
    QString shown = QDir::toNativeSeparators(path);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (shown.startsWith(home + QDir::separator()))
        shown = QLatin1Char('~') + shown.mid(home.size());
    shown = QString::fromStdString(shownText(shown.toStdString(), kMaxPathChars));
    shown = metrics.elidedText(shown, Qt::ElideMiddle, kEntryWidthInChars * metrics.averageCharWidth());
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// 1 to 9 and then 0 as keys, as menus of recent files number them.
QString numbered(int index, const QString& text)
{
    const int number = index + 1;
    const QString digits = number < 10 ? QStringLiteral("&%1").arg(number)
                                       : QStringLiteral("%1&%2").arg(number / 10).arg(number % 10);
    return digits + QLatin1Char(' ') + text;
}

}  // namespace

RecentMenu::RecentMenu(const QString& title, QWidget* parent) : QMenu(title, parent)
{
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, &RecentMenu::refresh);
    refresh();
}

std::unique_ptr<KeptFigures> RecentMenu::keptFigures()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Earlier versions kept it in the application's own folder, named with a capital.
    return std::make_unique<KeptFigures>(localPath(data + QStringLiteral("/velquin")),
                                         std::vector<std::string>{localPath(data + QStringLiteral("/Velquin"))});
}

void RecentMenu::offerLastFigure(const QString& path)
{
    offered_ = path;
}

void RecentMenu::refresh()
{
    clear();
    if (const QString previous = offered_; !previous.isEmpty() && pathKind(localPath(previous)) == PathKind::File) {
        addAction(tr("Last Figure of the Previous Run"), this, [this, previous] { emit patternChosen(previous); });
        addSeparator();
    }
    const QStringList patterns = RecentStore::files(RecentStore::Kind::Pattern);
    const QStringList styles = RecentStore::files(RecentStore::Kind::Style);
    if (patterns.isEmpty() && styles.isEmpty())
        addAction(tr("No recent files"))->setEnabled(false);
    addEntries(RecentStore::Kind::Pattern, patterns);
    if (!styles.isEmpty()) {
        addSeparator();
        // A heading, so that a style file is not taken for a pattern.
        addAction(tr("Style files"))->setEnabled(false);
        addEntries(RecentStore::Kind::Style, styles);
    }
    addSeparator();
    QAction* clearList = addAction(tr("Clear Recent Files"), this, [] { RecentStore::clear(); });
    clearList->setEnabled(!patterns.isEmpty() || !styles.isEmpty());
}

void RecentMenu::addEntries(RecentStore::Kind kind, const QStringList& paths)
{
    const QFontMetrics metrics(font());
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        const bool gone = !QFileInfo::exists(path);
        QString text = entryPath(path, metrics);
        if (gone)
            text = tr("%1 (no longer exists)").arg(text);
        QAction* entry = addAction(kind == RecentStore::Kind::Pattern ? numbered(i, text) : text);
        entry->setToolTip(
            QString::fromStdString(shownText(QDir::toNativeSeparators(path).toStdString(), kMaxPathChars)));
        connect(entry, &QAction::triggered, this, [this, kind, path] {
            if (!RecentStore::choose(kind, path))
                emit goneChosen(path);
            else if (kind == RecentStore::Kind::Pattern)
                emit patternChosen(path);
            else
                emit styleChosen(path);
        });
    }
}

}  // namespace velquin
