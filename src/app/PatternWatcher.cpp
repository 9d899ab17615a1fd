#include "app/PatternWatcher.h"

#include "app/SettleTimer.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace velquin {

PatternWatcher::PatternWatcher(QObject* parent, SettleTimes times, const Clock& clock)
    : QObject(parent), clock_(clock), rule_(times)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PatternWatcher::catchUp);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &PatternWatcher::onFileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &PatternWatcher::onDirectoryChanged);
}

void PatternWatcher::watch(const QString& path)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    if (absolute != absolutePath_) {
        stop();
        path_ = path;
        absolutePath_ = absolute;
        watcher_.addPath(info.absolutePath());
    }
    rearm();
    stamp_ = stampOf(absolutePath_);
}

void PatternWatcher::stop()
{
    timer_.stop();
    rule_.reset();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_.clear();
    absolutePath_.clear();
    stamp_ = {};
    lastChange_ = {};
    fileChanged_ = false;
    incompleteSince_ = {};
}

bool PatternWatcher::isWatchingFile() const
{
    return !absolutePath_.isEmpty() && watcher_.files().contains(absolutePath_);
}

void PatternWatcher::fileRead()
{
    rule_.read();
    schedule();
}

void PatternWatcher::fileIncomplete()
{
    if (!rule_.incompleteSince())
        incompleteSince_ = QDateTime::currentDateTime();
    rule_.incomplete(clock_.nowMs());
    schedule();
}

std::optional<QDateTime> PatternWatcher::longIncompleteSince() const
{
    if (!rule_.longIncomplete(clock_.nowMs()))
        return std::nullopt;
    return incompleteSince_;
}

PatternWatcher::Stamp PatternWatcher::stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.lastModified(), info.size()};
}

void PatternWatcher::onFileChanged()
{
    fileChanged_ = true;
    noteChange();
}

void PatternWatcher::onDirectoryChanged()
{
    // Other files in the directory change too; they must not put a report off, so a burst
    // already waiting is left alone. When it is reported, the file's look tells whether the
    // pattern file was touched.
    if (!rule_.pending())
        noteChange();
}

void PatternWatcher::noteChange()
{
    if (absolutePath_.isEmpty())
        return;
    lastChange_ = stampOf(absolutePath_);
    rule_.changed(clock_.nowMs());
    schedule();
}

void PatternWatcher::catchUp()
{
    if (absolutePath_.isEmpty())
        return;
    const std::int64_t now = clock_.nowMs();
    if (rule_.reportDue(now)) {
        // Re-arm before taking the look: a write in between then shows in it, and any later one
        // reaches the new watch.
        rearm();
        const Stamp look = stampOf(absolutePath_);
        if (look != lastChange_) {
            // Still being written, though no signal said so.
            lastChange_ = look;
            rule_.changed(now);
        }
    }
    for (SettleRule::Due due; (due = rule_.due(now)) != SettleRule::Due::Nothing;) {
        if (due == SettleRule::Due::Report)
            report();
        else
            emit incompleteForLong(path_);
        // A receiver may have stopped the watch.
        if (absolutePath_.isEmpty())
            return;
    }
    schedule();
}

void PatternWatcher::report()
{
    const Stamp look = lastChange_;
    const bool touched = fileChanged_ || look != stamp_;
    fileChanged_ = false;
    stamp_ = look;
    // A missing file is not reported: it is usually being replaced, and the directory watch
    // sees the new one arrive.
    if (touched && look.exists)
        emit changed(path_);
}

void PatternWatcher::schedule()
{
    scheduleNextDue(timer_, rule_, clock_.nowMs());
}

void PatternWatcher::rearm()
{
    if (watcher_.files().contains(absolutePath_))
        watcher_.removePath(absolutePath_);
    if (QFileInfo::exists(absolutePath_))
        watcher_.addPath(absolutePath_);
}

}  // namespace velquin
