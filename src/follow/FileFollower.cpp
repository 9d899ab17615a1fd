// SPDX-License-Identifier: GPL-3.0-or-later

#include "follow/FileFollower.h"

#include "follow/SettleTimer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <set>
#include <utility>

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

bool sameLook(const std::shared_ptr<const FileStamps>& a, const std::shared_ptr<const FileStamps>& b)
{
    return a == b || *a == *b;
}

}  // namespace

FileFollower::FileFollower(QObject* parent, SettleTimes times, const Clock& clock, LookFunction look)
    : QObject(parent), clock_(clock), rule_(times), looker_(std::move(look))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FileFollower::catchUp);
    poll_.setInterval(kFollowPollMs);
    connect(&poll_, &QTimer::timeout, this, &FileFollower::lookAgain);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        if (looksOnThread()) {
            // Noted as a change now; how the files look comes from the thread.
            noticed();
            lookAgain();
            return;
        }
        noticed_ = true;
        noteChange();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileFollower::lookAgain);
    connect(&folderNotices_, &FolderNotices::touched, this, &FileFollower::noticed);
    connect(&folderNotices_, &FolderNotices::folderLost, this, [this] {
        noticed();
        rearmFolder();
    });
    connect(&looker_, &FileLooker::looked, this, &FileFollower::looked);
}

void FileFollower::follow(const SeriesSource& source)
{
    const bool same = following_ && sameSource(source, source_);
    if (!same) {
        stop();
        source_ = source;
        following_ = true;
    }
    if (looksOnThread()) {
        // Watched first, then taken as read once looked at: a change noticed meanwhile is reported.
        rearm();
        keepSettling_ = same;
        lookOnThread(true);
        return;
    }
    keep(reported_, look());
    if (!same || !rule_.pending())
        keep(lastChange_, reported_);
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
    folderNotices_.stop();
    looker_.forget();
    lookTicket_ = 0;
    lookAsRead_ = false;
    keepSettling_ = false;
    linked_.clear();
    source_ = {};
    following_ = false;
    keep(reported_, noFiles());
    keep(lastChange_, noFiles());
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
    // A folder was looked at as it was reported; many files given are looked at now.
    if (looksOnThread() && source_.folder.empty()) {
        keepSettling_ = true;
        lookOnThread(true);
    } else {
        rearm();
    }
    schedule();
}

void FileFollower::keep(Look& kept, Look look)
{
    looker_.discard(std::exchange(kept, std::move(look)));
}

FileFollower::Look FileFollower::noFiles()
{
    return std::make_shared<const FileStamps>();
}

FileFollower::Look FileFollower::look() const
{
    return lookAtFiles(source_).stamps;
}

bool FileFollower::looksOnThread() const
{
    return !source_.folder.empty() || source_.files.size() > std::size_t(kMaxWatchedFiles);
}

void FileFollower::lookOnThread(bool asRead)
{
    // A look to be taken as read stays so when a later one takes its place.
    lookAsRead_ = asRead || (lookTicket_ != 0 && lookAsRead_);
    lookWatched_ = folderNotices_.isWatchingFolder();
    lookTicket_ = looker_.lookAt(source_);
}

void FileFollower::looked(std::uint64_t ticket, const FileLook& found)
{
    if (!following_ || ticket != lookTicket_)
        return;
    lookTicket_ = 0;
    // A folder not watched while it was looked at may have come back meanwhile: what it holds
    // then is a change.
    const bool asRead = std::exchange(lookAsRead_, false) &&
                        (source_.folder.empty() || lookWatched_ || found.stamps->empty());
    if (!source_.folder.empty())
        linked_ = found.linked;
    if (asRead) {
        keep(reported_, found.stamps);
        if (!std::exchange(keepSettling_, false) || !rule_.pending())
            keep(lastChange_, reported_);
    } else if (!sameLook(found.stamps, rule_.pending() ? lastChange_ : reported_)) {
        keep(lastChange_, found.stamps);
        rule_.changed(clock_.nowMs());
        schedule();
    }
    // A folder found again is watched; many files are watched anew only as read.
    if (asRead || !source_.folder.empty())
        rearm();
}

void FileFollower::lookAgain()
{
    if (!following_)
        return;
    if (looksOnThread()) {
        // One look at a time: a slow one is not put off again and again by the next.
        if (lookTicket_ == 0)
            lookOnThread(false);
        return;
    }
    // Other files in a followed file's folder change too: they must not put a report off.
    if (!sameLook(look(), rule_.pending() ? lastChange_ : reported_))
        noteChange();
}

void FileFollower::noticed()
{
    if (!following_)
        return;
    noticed_ = true;
    rule_.changed(clock_.nowMs());
    schedule();
}

void FileFollower::noteChange()
{
    if (!following_)
        return;
    keep(lastChange_, look());
    rule_.changed(clock_.nowMs());
    schedule();
}

void FileFollower::catchUp()
{
    if (!following_)
        return;
    if (!source_.folder.empty())
        folderNotices_.readNotices();
    const std::int64_t now = clock_.nowMs();
    // A folder's notices name every write into it, and many files are looked at by the poll.
    if (rule_.reportDue(now) && !looksOnThread()) {
        // Re-armed before the look: a write in between then shows in it, and any later one
        // reaches the new watch.
        rearm();
        const Look current = look();
        if (!sameLook(current, lastChange_)) {
            // Still being written, though no notice said so.
            keep(lastChange_, current);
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
    const bool touched = noticed_ || !sameLook(lastChange_, reported_);
    noticed_ = false;
    keep(reported_, lastChange_);
    const QString lone = path();
    const bool gone = !lone.isEmpty() && !reported_->empty() && reported_->begin()->second.size < 0;
    // A folder's notices say that its files changed, not how they look: they are looked at now,
    // and the links among them watched.
    if (!source_.folder.empty()) {
        keepSettling_ = true;
        lookOnThread(true);
    }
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
    if (!source_.folder.empty()) {
        rearmFolder();
        return;
    }
    std::set<QString> folders;
    QStringList files;
    for (const auto& [path, stamp] : *lastChange_) {
        const QFileInfo info(qtPath(path));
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
    if (unwatched || int(lastChange_->size()) > kMaxWatchedFiles)
        poll_.start();
    else
        poll_.stop();
}

void FileFollower::rearmFolder()
{
    if (!following_)
        return;
    const bool wasWatching = folderNotices_.isWatchingFolder();
    // Watched anew each time: a folder removed and made again, or replaced by a rename, is another.
    const bool watching = folderNotices_.watchFolder(source_.folder);
    const std::size_t links = std::min(linked_.size(), std::size_t(kMaxWatchedFiles));
    folderNotices_.watchFiles({linked_.begin(), linked_.begin() + std::ptrdiff_t(links)});
    // A folder that is not there (yet, or again) sends no notices: it is looked at until it is back.
    if (!watching || linked_.size() > links)
        poll_.start();
    else
        poll_.stop();
    // Back: what it holds may have come before the watch did.
    if (!wasWatching && watching && lookTicket_ == 0)
        lookOnThread(false);
}

}  // namespace velquin
