#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace velquin {

// Follows one pattern file on disk and says when it has been rewritten.
//
// Refinement programs and editors often save by writing a new file and renaming it over the
// old one; the system then drops the watch of the old file. The file's directory is watched as
// well, so a replacement (or a file that comes back after being deleted) is picked up and
// followed from then on. A file written in pieces sends a burst of change signals: they become
// one `changed` once the file has been quiet for the settle time. Quiet means that its size and
// modification time, too, stayed as they were at the last change for a whole settle time: a
// writer can go on without a signal (a file created anew is watched only from the next settle).
class PatternWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 200;

    explicit PatternWatcher(QObject* parent = nullptr, int settleMs = kSettleMs);

    // Follows `path` from now on, in place of any file followed before. Calling it again with
    // the same path (after a reload) keeps a change that is still settling.
    void watch(const QString& path);
    void stop();

    QString path() const { return path_; }
    // Whether the file itself, not only its directory, is under watch now.
    bool isWatchingFile() const;
    // Whether a change is waiting for the file to be quiet.
    bool isSettling() const { return settleTimer_.isActive(); }

signals:
    // The file at `path` (as given to watch()) has changed and exists.
    void changed(const QString& path);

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
    // Starts (or restarts) the wait for the file to be quiet, from its look now.
    void startSettling();
    void settle();
    // Watches whatever file the path names now: after a replacement the old watch (if the
    // system kept it) still points at the replaced file.
    void rearm();

    QFileSystemWatcher watcher_;
    QTimer settleTimer_;
    QString path_;
    QString absolutePath_;
    Stamp stamp_;          // as last reported (or when the watch began)
    Stamp lastChange_;     // as seen when the wait last started
    bool fileChanged_ = false;
};

}  // namespace velquin
