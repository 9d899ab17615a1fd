#include "follow/FileFollower.h"

#include "follow/SettleTimer.h"
#include "series/SeriesFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <set>

namespace velquin {

namespace {

QString qtPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

bool sameSource(const SeriesSource& a, const SeriesSource& b)
{
    return a.files == b.files && a.folder == b.folder;
}

}  // namespace

FileFollower::FileFollower(QObject* parent, SettleTimes times, const Clock& clock)
    : QObject(parent), clock_(clock), rule_(times)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FileFollower::catchUp);
    poll_.setInterval(kFollowPollMs);
    connect(&poll_, &QTimer::timeout, this, &FileFollower::lookAgain);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        noticed_ = true;
        noteChange();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileFollower::lookAgain);
}

void FileFollower::follow(const SeriesSource& source)
{
    const bool same = following_ && sameSource(source, source_);
    if (!same) {
        stop();
        source_ = source;
        following_ = true;
    }
    reported_ = look();
    if (!same || !rule_.pending())
        lastChange_ = reported_;
    rearm();
}

void FileFollower::followFile(const QString& path)
{
    follow({{QFile::encodeName(path).toStdString()}, {}});
}

void FileFollower::stop()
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
    noticed_ = false;
    incompleteSince_ = {};
}

QString FileFollower::path() const
{
    if (!following_ || !source_.folder.empty() || source_.files.size() != 1)
        return {};
    return qtPath(source_.files.front());
}

bool FileFollower::isWatchingFile() const
{
    const QString file = path();
    return !file.isEmpty() && watcher_.files().contains(QFileInfo(file).absoluteFilePath());
}

void FileFollower::fileRead()
{
    rule_.read();
    schedule();
}

void FileFollower::fileIncomplete()
{
    if (!rule_.incompleteSince())
        incompleteSince_ = QDateTime::currentDateTime();
    rule_.incomplete(clock_.nowMs());
    schedule();
}

std::optional<QDateTime> FileFollower::longIncompleteSince() const
{
    if (!rule_.longIncomplete(clock_.nowMs()))
        return std::nullopt;
    return incompleteSince_;
}

void FileFollower::drawn()
{
    rearm();
    schedule();
}

FileFollower::Look FileFollower::look() const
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

void FileFollower::lookAgain()
{
    // Other files in a followed file's folder change too: they must not put a report off.
    if (following_ && look() != (rule_.pending() ? lastChange_ : reported_))
        noteChange();
}

void FileFollower::noteChange()
{
    if (!following_)
        return;
    lastChange_ = look();
    rule_.changed(clock_.nowMs());
    schedule();
}

void FileFollower::catchUp()
{
    if (!following_)
        return;
    const std::int64_t now = clock_.nowMs();
    if (rule_.reportDue(now)) {
        // Re-armed before the look: a write in between then shows in it, and any later one
        // reaches the new watch.
        rearm();
        const Look current = look();
        if (current != lastChange_) {
            // Still being written, though no notice said so.
            lastChange_ = current;
            rule_.changed(now);
        }
    }
    for (SettleRule::Due due; (due = rule_.due(now)) != SettleRule::Due::Nothing;) {
        if (due == SettleRule::Due::Report)
            report();
        else
            emit incompleteForLong();
        // A receiver may have stopped the watch.
        if (!following_)
            return;
    }
    schedule();
}

void FileFollower::report()
{
    const bool touched = noticed_ || lastChange_ != reported_;
    noticed_ = false;
    reported_ = lastChange_;
    const QString lone = path();
    const bool gone = !lone.isEmpty() && reported_.begin()->second.size < 0;
    if (touched && !gone)
        emit changed(lone);
}

void FileFollower::schedule()
{
    scheduleNextDue(timer_, rule_, clock_.nowMs());
}

void FileFollower::rearm()
{
    if (!following_)
        return;
    std::set<QString> folders;
    QStringList files;
    if (!source_.folder.empty())
        folders.insert(QFileInfo(qtPath(source_.folder)).absoluteFilePath());
    for (const auto& [path, stamp] : lastChange_) {
        const QFileInfo info(qtPath(path));
        if (source_.folder.empty())
            folders.insert(info.absolutePath());  // a file saved anew over a followed one shows there
        if (files.size() < kMaxWatchedFiles && stamp.size >= 0)
            files << info.absoluteFilePath();
    }
    // A file replaced by a new one keeps a watch on the old one: watched anew, it follows the new.
    // So does a folder removed and made again, or replaced by a rename.
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    bool unwatched = false;
    for (const QString& folder : folders)
        unwatched |= !watcher_.addPath(folder);
    if (!files.isEmpty())
        watcher_.addPaths(files);
    // A folder that is not there (yet, or again) sends no notices: it is looked at until it is back.
    if (unwatched || int(lastChange_.size()) > kMaxWatchedFiles)
        poll_.start();
    else
        poll_.stop();
}

}  // namespace velquin
