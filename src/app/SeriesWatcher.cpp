#include "app/SeriesWatcher.h"

#include "app/SettleTimer.h"
#include "series/SeriesFolder.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <set>

namespace velquin {

SeriesWatcher::SeriesWatcher(QObject* parent, SettleTimes times, const Clock& clock)
    : QObject(parent), clock_(clock), rule_(times)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SeriesWatcher::catchUp);
    poll_.setInterval(kSeriesPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (look() != (rule_.pending() ? lastChange_ : reported_))
            noteChange();
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SeriesWatcher::noteChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SeriesWatcher::noteChange);
}

void SeriesWatcher::watch(const SeriesSource& source)
{
    stop();
    source_ = source;
    following_ = true;
    reported_ = look();
    lastChange_ = reported_;
    rearm();
}

void SeriesWatcher::stop()
{
    timer_.stop();
    poll_.stop();
    rule_.reset();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    source_ = {};
    following_ = false;
    reported_.clear();
    lastChange_.clear();
}

void SeriesWatcher::drawn()
{
    rearm();
    schedule();
}

SeriesWatcher::Look SeriesWatcher::look() const
{
    Look now;
    if (!source_.folder.empty()) {
        // A folder that cannot be listed (or holds no pattern now) looks empty; its return is a change.
        if (auto files = seriesFilesIn(source_.folder))
            for (const std::string& path : *files)
                now.emplace(path, fileStampOf(path));
        return now;
    }
    for (const std::string& path : source_.files)
        now.emplace(path, fileStampOf(path));
    return now;
}

void SeriesWatcher::noteChange()
{
    if (!following_)
        return;
    lastChange_ = look();
    rule_.changed(clock_.nowMs());
    schedule();
}

void SeriesWatcher::catchUp()
{
    if (!following_)
        return;
    const std::int64_t now = clock_.nowMs();
    if (rule_.reportDue(now)) {
        const Look current = look();
        if (current != lastChange_) {
            // Still being written, though no notice said so.
            lastChange_ = current;
            rule_.changed(now);
        }
    }
    for (SettleRule::Due due; (due = rule_.due(now)) != SettleRule::Due::Nothing;) {
        if (due != SettleRule::Due::Report)
            continue;
        const bool touched = lastChange_ != reported_;
        reported_ = lastChange_;
        if (touched) {
            emit changed();
            // A receiver may have stopped the watch.
            if (!following_)
                return;
        }
    }
    schedule();
}

void SeriesWatcher::schedule()
{
    scheduleNextDue(timer_, rule_, clock_.nowMs());
}

void SeriesWatcher::rearm()
{
    if (!following_)
        return;
    std::set<QString> folders;
    QStringList files;
    if (!source_.folder.empty())
        folders.insert(QFileInfo(QString::fromStdString(source_.folder)).absoluteFilePath());
    for (const auto& [path, stamp] : reported_) {
        const QFileInfo info(QString::fromStdString(path));
        if (source_.folder.empty())
            folders.insert(info.absolutePath());  // a file saved anew over one of the series shows there
        if (files.size() < kMaxWatchedSeriesFiles && stamp.size >= 0)
            files << info.absoluteFilePath();
    }
    // A file replaced by a new one keeps a watch on the old one: watched anew, it follows the new.
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    for (const QString& folder : folders)
        if (!watcher_.directories().contains(folder))
            watcher_.addPath(folder);
    if (!files.isEmpty())
        watcher_.addPaths(files);
    if (int(reported_.size()) > kMaxWatchedSeriesFiles)
        poll_.start();
    else
        poll_.stop();
}

}  // namespace velquin
