#include "app/PatternWatcher.h"

#include <QFileInfo>

namespace velquin {

PatternWatcher::PatternWatcher(QObject* parent, int settleMs) : QObject(parent)
{
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(settleMs);
    connect(&settleTimer_, &QTimer::timeout, this, &PatternWatcher::settle);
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
    settleTimer_.stop();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_.clear();
    absolutePath_.clear();
    stamp_ = {};
    lastChange_ = {};
    fileChanged_ = false;
}

bool PatternWatcher::isWatchingFile() const
{
    return !absolutePath_.isEmpty() && watcher_.files().contains(absolutePath_);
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
    // Each write restarts the wait, so a file is read only once its writer has paused.
    fileChanged_ = true;
    startSettling();
}

void PatternWatcher::onDirectoryChanged()
{
    // Other files in the directory change too; they must not hold a reload back for ever, so a
    // wait already running is left alone. settle() tells whether the pattern file was touched.
    if (!settleTimer_.isActive())
        startSettling();
}

void PatternWatcher::startSettling()
{
    lastChange_ = stampOf(absolutePath_);
    settleTimer_.start();
}

void PatternWatcher::rearm()
{
    if (watcher_.files().contains(absolutePath_))
        watcher_.removePath(absolutePath_);
    if (QFileInfo::exists(absolutePath_))
        watcher_.addPath(absolutePath_);
}

void PatternWatcher::settle()
{
    if (absolutePath_.isEmpty())
        return;
    // Re-arm before taking the stamp: a write in between then shows in the stamp, and any later
    // one reaches the new watch.
    rearm();
    const Stamp now = stampOf(absolutePath_);
    if (now != lastChange_) {
        // Still being written, though no signal said so: wait for a quiet settle time.
        lastChange_ = now;
        settleTimer_.start();
        return;
    }
    const bool touched = fileChanged_ || now != stamp_;
    fileChanged_ = false;
    stamp_ = now;
    // A missing file is not reported: it is usually being replaced, and the directory watch
    // sees the new one arrive.
    if (touched && now.exists)
        emit changed(path_);
}

}  // namespace velquin
