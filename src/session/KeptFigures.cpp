// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/KeptFigures.h"

#include "base/ShownText.h"
#include "base/WholeFile.h"
#include "session/ProjectFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "last-figure-";
constexpr std::string_view kLockEnd = ".lock";
// What earlier versions kept: one file for the run, one set aside for the next.
constexpr std::string_view kFormerNames[] = {"last-figure.velquin", "previous-figure.velquin"};

// A file a window kept, and its lock; the lock is empty for the files of earlier versions.
struct Kept {
    std::string figure;
    std::string lock;
    fs::file_time_type modified;
};

bool isKeptFigureName(std::string_view name)
{
    if (std::find(std::begin(kFormerNames), std::end(kFormerNames), name) != std::end(kFormerNames))
        return true;
    return name.starts_with(kPrefix) && name.ends_with(kProjectExtension) &&
           name.size() > kPrefix.size() + kProjectExtension.size();
}

std::string lockOf(const std::string& figure)
{
    if (!fs::path(figure).filename().string().starts_with(kPrefix))
        return {};
    return figure.substr(0, figure.size() - kProjectExtension.size()) + std::string(kLockEnd);
}

std::vector<Kept> keptIn(const std::string& folder)
{
    std::vector<Kept> kept;
    std::error_code error;
    for (fs::directory_iterator entries(folder, error), end; !error && entries != end; entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        std::error_code statError;
        if (!isKeptFigureName(name) || !entries->is_regular_file(statError))
            continue;
        const std::string path = entries->path().string();
        kept.push_back({path, lockOf(path), fs::last_write_time(entries->path(), statError)});
    }
    return kept;
}

// Whether the window that holds the lock at `lock` still runs. A lock that cannot be opened is
// taken as held: nothing of a window that may run is removed.
bool windowRuns(const std::string& lock)
{
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace

KeptFigures::KeptFigures(std::string folder, std::vector<std::string> formerFolders)
    : folder_(std::move(folder)), formerFolders_(std::move(formerFolders))
{
}

KeptFigures::~KeptFigures()
{
    if (lock_ >= 0) {
        // A window that drew nothing leaves nothing behind.
        if (::access(path_.c_str(), F_OK) != 0)
            ::unlink(lockPath_.c_str());
        ::close(lock_);
    }
}

Error KeptFigures::cannotKeep(int code) const
{
    return Error::plain(Error::Kind::File, "the last figure cannot be kept in " + shownText(folder_, kShownPathChars) +
                                               ": " + std::strerror(code));
}

void KeptFigures::findOffered()
{
    std::vector<Kept> kept = keptIn(folder_);
    for (const std::string& former : formerFolders_)
        for (Kept& file : keptIn(former))
            kept.push_back(std::move(file));
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.modified > b.modified; });
    // The newest that reads as a project: a file cut short by a full disk is passed over.
    for (const Kept& file : kept) {
        if (readProjectFile(file.figure)) {
            offered_ = file.figure;
            break;
        }
    }
    // What windows that ended kept besides it goes; nothing of a running window, nor of a former folder.
    for (const Kept& file : keptIn(folder_)) {
        if (file.figure == offered_ || (!file.lock.empty() && windowRuns(file.lock)))
            continue;
        ::unlink(file.figure.c_str());
        if (!file.lock.empty())
            ::unlink(file.lock.c_str());
    }
}

Result<void> KeptFigures::claim()
{
    findOffered();
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error)
        return cannotKeep(error.value());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string id = std::to_string(::getpid()) + (attempt == 0 ? "" : "-" + std::to_string(attempt));
        const std::string base = (fs::path(folder_) / (std::string(kPrefix) + id)).string();
        const int fd = ::open((base + std::string(kLockEnd)).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return cannotKeep(errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            ::close(fd);
            return cannotKeep(code);
        }
        lock_ = fd;
        lockPath_ = base + std::string(kLockEnd);
        path_ = base + std::string(kProjectExtension);
        return {};
    }
    return cannotKeep(EEXIST);
}

bool KeptFigures::holds(const std::string& path) const
{
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    const auto isKeptFolder = [&](const std::string& kept) { return fs::equivalent(folder, kept, error); };
    return isKeptFigureName(fs::path(path).filename().string()) &&
           (isKeptFolder(folder_) || std::any_of(formerFolders_.begin(), formerFolders_.end(), isKeptFolder));
}

Result<void> KeptFigures::keep(const std::string& projectText)
{
    if (path_.empty())
        return cannotKeep(ENOENT);
    if (auto written = writeWholeFile(path_, projectText); !written)
        return Error::plain(Error::Kind::File, "the last figure cannot be kept in " +
                                                   shownText(folder_, kShownPathChars) + ": " +
                                                   written.error().message());
    return {};
}

}  // namespace velquin
