#pragma once

#include "base/Clock.h"
#include "pattern/FileStamp.h"
#include "session/Session.h"
#include "session/SettleRule.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <map>
#include <string>

namespace velquin {

// Follows a series on disk and says when it changed: a pattern file written into its folder (or
// removed from it), or one of its files rewritten, even by saving a new file over it.
//
// Changes are reported by the settle rule, as for one pattern: a burst becomes one `changed`
// once every file of the series has kept its size and modification time for the settle time, or
// once the burst has waited the longest wait, so a file is drawn once its writer is done with it.
// The system's notices come from the folders and, up to kMaxWatchedSeriesFiles, the files
// themselves; a longer series is also looked at every kSeriesPollMs.
class SeriesWatcher : public QObject {
    Q_OBJECT
public:
    // `clock` outlives the watcher.
    explicit SeriesWatcher(QObject* parent = nullptr, SettleTimes times = {}, const Clock& clock = steadyClock());

    // Follows the series from now on, in place of any followed before; its files as they are
    // now count as drawn.
    void watch(const SeriesSource& source);
    void stop();
    bool isFollowing() const { return following_; }
    // Whether a change waits to be reported.
    bool isSettling() const { return rule_.pending(); }

    // The series was drawn from its files as they were at the last report; the watch takes in
    // files that joined it.
    void drawn();

    // Does what is due by the clock now. The timer calls it when the next thing falls due; a
    // test calls it after moving its clock.
    void catchUp();

signals:
    void changed();

private:
    // Each file of the series as it looks now; a folder's new pattern files among them.
    using Look = std::map<std::string, FileStamp>;
    Look look() const;
    void noteChange();
    void schedule();
    // Watches the files the series has now, replacements in place of the files they replaced.
    void rearm();

    const Clock& clock_;
    SettleRule rule_;
    QFileSystemWatcher watcher_;
    QTimer timer_;
    QTimer poll_;
    SeriesSource source_;
    bool following_ = false;
    Look reported_;    // as last reported (or when the watch began)
    Look lastChange_;  // as seen at the last change
};

// Files watched one by one at most: the system's watches are a shared, limited resource.
inline constexpr int kMaxWatchedSeriesFiles = 1000;
// How often a series of more files is looked at.
inline constexpr int kSeriesPollMs = 1000;

}  // namespace velquin
