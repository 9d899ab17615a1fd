// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Clock.h"
#include "follow/FileLooker.h"
#include "follow/FolderNotices.h"
#include "pattern/FileStamp.h"
#include "session/Session.h"
#include "session/SettleRule.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velquin {

// Follows what a figure is drawn from on disk and says when it changed: one pattern file, the
// files of a series, or a series' folder, where a pattern file may also be written or removed.
// A single pattern is a series of one file as far as following goes.
//
// Refinement programs and editors often save by writing a new file and renaming it over the old
// one; the system then drops the watch of the old file. The files' folders are watched as well, so
// a replacement (or a file that comes back after being deleted) is picked up and followed from
// then on. When changes are reported follows the settle rule: a burst of notices becomes one
// `changed` once every followed file has kept its size and modification time for the settle time,
// or once the burst has waited the longest wait. A writer can go on without a notice (a file
// created anew is watched only from the next look), so quiet means that each file's look, too,
// stayed as it was. A file that keeps changing is reported in whatever state it is: the reader
// tells it back with fileIncomplete(), and the follower says when it has stayed so for long.
//
// A series' folder is followed by the system's notices of the folder alone, which name every
// pattern file written, added or removed in it: however many it holds, nothing is looked at while
// it stays quiet, and quiet means that no notice came. Its files are listed and stamped on the looker's thread when the
// watch begins, at each report (links among them are then watched one by one, up to kMaxWatchedFiles) and, while the
// folder is missing or holds more links than that, every kFollowPollMs.
//
// Files given one by one have their notices from their folders and, up to kMaxWatchedFiles, from
// the files themselves; they are looked at where they are, unless there are more than that: then
// they are looked at on the looker's thread, and also every kFollowPollMs. The times come from
// the clock given, read when a notice arrives and when the timer wakes up.
class FileFollower : public QObject {
    Q_OBJECT
public:
    // `clock` outlives the follower; `look` looks at files on the looker's thread.
    explicit FileFollower(QObject* parent = nullptr, SettleTimes times = {}, const Clock& clock = steadyClock(),
                          LookFunction look = lookAtFiles);

    // Follows `source` from now on, in place of anything followed before; its files as they are
    // now count as read. Following the same again (after a reload) keeps a change still settling.
    void follow(const SeriesSource& source);
    // Follows one pattern file.
    void followFile(const QString& path);
    void stop();

    bool isFollowing() const { return following_; }
    const SeriesSource& source() const { return source_; }
    // The one file followed, as given; empty when a series or nothing is followed.
    QString path() const;
    // Whether the one file followed, not only its folder, is under the system's watch now.
    bool isWatchingFile() const;
    // Whether a change waits to be reported.
    bool isSettling() const { return rule_.pending(); }
    // Whether a look at the files on the looker's thread is awaited.
    bool isLooking() const { return lookTicket_ != 0; }

    // What the reader made of the files last reported: read whole (or of no use), or found
    // incomplete.
    void fileRead();
    void fileIncomplete();
    // Since when the file has been found incomplete, once it has stayed so for the incomplete
    // delay; none before that.
    std::optional<QDateTime> longIncompleteSince() const;
    // The series was drawn from its files as they were at the last report; the watch takes in
    // files that joined it.
    void drawn();

    // Does what is due by the clock now. The timer calls it when the next thing falls due; a
    // test calls it after moving its clock.
    void catchUp();

signals:
    // What is followed changed; `path` is the one file followed, empty for a series.
    void changed(const QString& path);
    // The file found incomplete has stayed so for the incomplete delay.
    void incompleteForLong();

private:
    // Each followed file as it looks now; a folder's pattern files as it holds them now. Never
    // null; shared, as copies of a big folder's would hold up the window.
    using Look = std::shared_ptr<const FileStamps>;
    Look look() const;
    // Whether the files are looked at on the looker's thread: a folder, or many files.
    bool looksOnThread() const;
    // Asks the looker for a look; `asRead` takes what it finds as read, as follow() does.
    void lookOnThread(bool asRead);
    void looked(std::uint64_t ticket, const FileLook& found);
    static Look noFiles();
    // Keeps `look` in `kept`; the look it replaces is let go on the looker's thread, as freeing a
    // big folder's stamps takes a while.
    void keep(Look& kept, Look look);
    // Watches the followed folder and the links in it, or looks for it until it is back.
    void rearmFolder();
    // A folder's notice, or the poll: a change when a followed file looks other than last seen.
    void lookAgain();
    // A notice named a followed file: a change, without a look.
    void noticed();
    // A change was seen now: notes the files' look and when.
    void noteChange();
    // Emits `changed` when a followed file was touched since the last report. A lone pattern
    // file that is missing is not reported: it is usually being replaced, and the folder's watch
    // sees the new one arrive; a series is drawn without it.
    void report();
    void schedule();
    // Watches the files there are now, replacements in place of the files they replaced.
    void rearm();

    const Clock& clock_;
    SettleRule rule_;
    QFileSystemWatcher watcher_;
    FolderNotices folderNotices_;
    FileLooker looker_;
    std::uint64_t lookTicket_ = 0;     // the look waited for; 0 for none
    bool lookAsRead_ = false;          // it is taken as read
    bool lookWatched_ = false;         // the folder was watched when it was asked for
    bool keepSettling_ = false;        // a change still settling stays so
    std::vector<std::string> linked_;  // the followed folder's links, as last looked at
    QTimer timer_;
    QTimer poll_;
    SeriesSource source_;
    bool following_ = false;
    Look reported_ = noFiles();    // as last reported (or when the watch began)
    Look lastChange_ = noFiles();  // as seen at the last change
    bool noticed_ = false;         // the system named a followed file since the last report
    // The time of day the file was first found incomplete, as the window shows it.
    QDateTime incompleteSince_;
};

// Files watched one by one at most: the system's watches are a shared, limited resource.
inline constexpr int kMaxWatchedFiles = 1000;
// How often more files than that, or a followed folder that is missing, are looked at.
inline constexpr int kFollowPollMs = 1000;

}  // namespace velquin
