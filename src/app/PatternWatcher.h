#pragma once

#include "base/Clock.h"
#include "session/SettleRule.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace velquin {

// Follows one pattern file on disk and says when it has been rewritten.
//
// Refinement programs and editors often save by writing a new file and renaming it over the
// old one; the system then drops the watch of the old file. The file's directory is watched as
// well, so a replacement (or a file that comes back after being deleted) is picked up and
// followed from then on. When the changes are reported follows the settle rule: a burst of
// change signals becomes one `changed` once the file has been quiet for the settle time, or
// once the burst has waited the longest wait. Quiet means that its size and modification time,
// too, stayed as they were at the last change: a writer can go on without a signal (a file
// created anew is watched only from the next look). A file that keeps changing is reported in
// whatever state it is: the reader tells it back with fileIncomplete(), and the watcher says
// when it has stayed so for long.
//
// The times come from the clock given, read when a signal arrives and when the timer wakes up.
class PatternWatcher : public QObject {
    Q_OBJECT
public:
    // `clock` outlives the watcher.
    explicit PatternWatcher(QObject* parent = nullptr, SettleTimes times = {}, const Clock& clock = steadyClock());

    // Follows `path` from now on, in place of any file followed before. Calling it again with
    // the same path (after a reload) keeps a change that is still settling.
    void watch(const QString& path);
    void stop();

    QString path() const { return path_; }
    // Whether the file itself, not only its directory, is under watch now.
    bool isWatchingFile() const;
    // Whether a change waits to be reported.
    bool isSettling() const { return rule_.pending(); }

    // What the reader made of the file last reported: read whole (or of no use), or found
    // incomplete.
    void fileRead();
    void fileIncomplete();
    // Since when the file has been found incomplete, once it has stayed so for the incomplete
    // delay; none before that.
    std::optional<QDateTime> longIncompleteSince() const;

    // Does what is due by the clock now. The timer calls it when the next thing falls due; a
    // test calls it after moving its clock.
    void catchUp();

signals:
    // The file at `path` (as given to watch()) has changed and exists.
    void changed(const QString& path);
    // The file found incomplete has stayed so for the incomplete delay.
    void incompleteForLong(const QString& path);

private:
    struct Stamp {
        bool exists = false;
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);

    void onFileChanged();
    void onDirectoryChanged();
    // A change of the file was seen now: notes its look and when.
    void noteChange();
    // Emits `changed` when the file was touched since the last report and exists.
    void report();
    // Sets the timer for the next thing due.
    void schedule();
    // Watches whatever file the path names now: after a replacement the old watch (if the
    // system kept it) still points at the replaced file.
    void rearm();

    const Clock& clock_;
    SettleRule rule_;
    QFileSystemWatcher watcher_;
    QTimer timer_;
    QString path_;
    QString absolutePath_;
    Stamp stamp_;       // as last reported (or when the watch began)
    Stamp lastChange_;  // as seen at the last change
    bool fileChanged_ = false;
    // The time of day the file was first found incomplete, as the window shows it.
    QDateTime incompleteSince_;
};

}  // namespace velquin
