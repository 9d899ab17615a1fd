// SPDX-License-Identifier: GPL-3.0-or-later

#include "follow/FolderNotices.h"

#include "series/SeriesFolder.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace velquin {

#if defined(__linux__)

namespace {

// What is noticed of the folder: its pattern files' writes, time stamps, arrivals and departures,
// and the folder itself going.
constexpr std::uint32_t kFolderEvents = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// Reads at most this many buffers a turn, so that a flood of notices lets the window breathe;
// the rest waits for the next turn.
constexpr int kMaxReadsATurn = 16;

}  // namespace

FolderNotices::FolderNotices(QObject* parent) : QObject(parent), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &FolderNotices::readNotices);
}

FolderNotices::~FolderNotices()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderNotices::watchFolder(const std::string& folder)
{
    if (fd_ < 0)
        return false;
    const int watch = ::inotify_add_watch(fd_, folder.c_str(), kFolderEvents);
    if (watch != folderWatch_)
        dropFolderWatch();
    folderWatch_ = watch;
    return watch >= 0;
}

void FolderNotices::watchFiles(const std::vector<std::string>& files)
{
    if (fd_ < 0)
        return;
    std::set<int> watches;
    for (const std::string& file : files)
        if (const int watch = ::inotify_add_watch(fd_, file.c_str(), kFileEvents); watch >= 0 && watch != folderWatch_)
            watches.insert(watch);
    for (const int old : fileWatches_)
        if (!watches.contains(old))
            ::inotify_rm_watch(fd_, old);
    fileWatches_ = std::move(watches);
}

void FolderNotices::stop()
{
    watchFiles({});
    dropFolderWatch();
}

void FolderNotices::dropFolderWatch()
{
    if (folderWatch_ >= 0 && fd_ >= 0)
        ::inotify_rm_watch(fd_, folderWatch_);
    folderWatch_ = -1;
}

void FolderNotices::readNotices()
{
    if (fd_ < 0)
        return;
    bool touchedNow = false;
    bool lost = false;
    alignas(inotify_event) char buffer[64 * 1024];
    for (int read = 0; read < kMaxReadsATurn; ++read) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (std::size_t at = 0; at + sizeof(inotify_event) <= std::size_t(got);) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const std::string_view name(buffer + at + sizeof event, ::strnlen(buffer + at + sizeof event, event.len));
            at += sizeof event + event.len;
            if (event.mask & IN_Q_OVERFLOW) {
                touchedNow = true;
            } else if (event.wd == folderWatch_ && folderWatch_ >= 0) {
                if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    lost = true;
                else if (isSeriesFileName(name))
                    touchedNow = true;
            } else if (fileWatches_.contains(event.wd)) {
                touchedNow = true;
                if (event.mask & IN_IGNORED)
                    fileWatches_.erase(event.wd);
            }
        }
    }
    if (lost) {
        // Renamed away, it would go on being watched where it went.
        dropFolderWatch();
        emit folderLost();
    }
    if (touchedNow)
        emit touched();
}

#else

// Elsewhere no folder is watched: the follower looks at it from time to time instead.
FolderNotices::FolderNotices(QObject* parent) : QObject(parent) {}
FolderNotices::~FolderNotices() = default;
bool FolderNotices::watchFolder(const std::string&)
{
    return false;
}
void FolderNotices::watchFiles(const std::vector<std::string>&) {}
void FolderNotices::stop() {}
void FolderNotices::readNotices() {}
void FolderNotices::dropFolderWatch() {}

#endif

}  // namespace velquin
