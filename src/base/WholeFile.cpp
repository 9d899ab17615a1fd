// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquin {

namespace {

// The new files of the writes under way, for discardWriteInProgress: fixed slots, as a signal
// handler may read them at any moment.
struct PartialSlot {
    char path[PATH_MAX];
    volatile std::sig_atomic_t set;
};
PartialSlot g_partials[kMaxFilesInBatch];

// Files being created and not yet in a slot, and the ending signal that came meanwhile: the
// handler leaves the ending to the writer, which raises the signal again once its file is
// recorded. (Blocking the signal would hold only for the writing thread; the process's signal
// may be taken by any other.)
std::atomic<int> g_creating{0};
volatile std::sig_atomic_t g_deferredSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// The span from creating a partial file to recording it in its slot.
class CreatingPartial {
public:
    CreatingPartial() { g_creating.fetch_add(1); }
    ~CreatingPartial()
    {
        if (g_creating.fetch_sub(1) == 1 && g_deferredSignal != 0)
            ::raise(g_deferredSignal);
    }
    CreatingPartial(const CreatingPartial&) = delete;
    CreatingPartial& operator=(const CreatingPartial&) = delete;
};

Error systemFailure(int code)
{
    return Error::plain(Error::Kind::File, std::strerror(code));
}

Error refusal(std::string reason)
{
    return Error::plain(Error::Kind::File, std::move(reason));
}

// The file a name reaches: links followed when their file exists.
std::string resolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new, hidden file beside the target; created with the usual permissions (the umask applies).
// Its name carries the target's where that fits in a file name, else only the program's.
int createPartial(const std::string& target, std::string* partial)
{
    static std::atomic<unsigned> counter{0};
    constexpr const char* kMark = ".velquin-";
    constexpr std::size_t kSaltDigits = 6;
    const std::string base = baseNameOf(target);
    const bool fits = 1 + base.size() + std::strlen(kMark) + kSaltDigits <= NAME_MAX;
    const std::string stem = folderOf(target) + "/" + (fits ? "." + base : std::string()) + kMark;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned salt = unsigned(::getpid()) * 2654435761u ^ unsigned(std::time(nullptr)) ^
                              (counter.fetch_add(1) * 40503u);
        *partial = stem + std::to_string(salt % 1000000u);
        if (partial->size() >= PATH_MAX) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const int fd = ::open(partial->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Takes a free slot for the partial file; false when all are taken.
bool rememberPartial(const std::string& partial)
{
    for (PartialSlot& slot : g_partials) {
        if (slot.set)
            continue;
        std::memcpy(slot.path, partial.c_str(), partial.size() + 1);
        slot.set = 1;
        return true;
    }
    return false;
}

void forgetPartial(const std::string& partial)
{
    for (PartialSlot& slot : g_partials)
        if (slot.set && partial == slot.path)
            slot.set = 0;
}

// Whether the user may not write the existing file: none of its write bits is set (which the
// system's superuser ignores, but the user meant to keep the file) or the system says so.
bool writeProtected(const std::string& path, const struct stat& info)
{
    if ((info.st_mode & 0222) == 0)
        return true;
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

Result<void> writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error is a full device.
        if (written <= 0)
            return systemFailure(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(std::size_t(written));
    }
    return {};
}

}  // namespace

Result<void> checkWritableName(const std::string& path)
{
    if (path.empty())
        return refusal("no file name given");
    if (path.back() == '/')
        return refusal("names a folder, not a file");
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return refusal("is a folder, not a file");
        if (!S_ISREG(info.st_mode))
            return refusal("is not a regular file (a device or a pipe); it is not written");
        if (writeProtected(path, info))
            return refusal("is write-protected; it is not replaced");
    }
    return {};
}

FileBatch::~FileBatch()
{
    discard();
}

void FileBatch::discard()
{
    for (const Pending& file : pending_) {
        ::unlink(file.partial.c_str());
        forgetPartial(file.partial);
    }
    pending_.clear();
}

Result<void> FileBatch::add(const std::string& path, std::string_view bytes)
{
    if (auto writable = checkWritableName(path); !writable)
        return writable;
    const std::string target = resolvedTarget(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;

    std::string partial;
    int fd = -1;
    {
        const CreatingPartial creating;
        fd = createPartial(target, &partial);
        if (fd < 0) {
            // The new file goes into the target's folder: where that refuses, the folder is to blame.
            const int code = errno;
            if (code == EACCES || code == EROFS)
                return refusal("the folder " + folderOf(target) + " cannot be written: " + std::strerror(code));
            return systemFailure(code);
        }
        if (!rememberPartial(partial)) {
            ::close(fd);
            ::unlink(partial.c_str());
            return refusal("more files than one command writes");
        }
    }
    Result<void> written = writeAll(fd, bytes);
    // The replaced file's permissions carry over, as an editor keeps them.
    if (written && replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        written = systemFailure(errno);
    // Some file systems (network, quotas) report a full disk only when the data is flushed.
    if (written && ::fsync(fd) != 0)
        written = systemFailure(errno);
    if (::close(fd) != 0 && written)
        written = systemFailure(errno);
    pending_.push_back({partial, target});
    if (!written)
        discard();
    return written;
}

Result<void> FileBatch::commit()
{
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (::rename(pending_[i].partial.c_str(), pending_[i].target.c_str()) != 0) {
            const int code = errno;
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(i));
            discard();
            return Error::plain(Error::Kind::File,
                                std::string(std::strerror(code)) +
                                    (i > 0 ? " (the files put in place before it were replaced)" : ""));
        }
        forgetPartial(pending_[i].partial);
    }
    pending_.clear();
    return {};
}

Result<void> writeWholeFile(const std::string& path, std::string_view bytes)
{
    FileBatch batch;
    if (auto written = batch.add(path, bytes); !written)
        return written;
    return batch.commit();
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool deferEndingSignal(int signal) noexcept
{
    // Noted first: a writer that finishes its file now still sees it and raises it again.
    g_deferredSignal = signal;
    if (g_creating.load() > 0)
        return true;
    g_deferredSignal = 0;
    return false;
}

void discardWriteInProgress() noexcept
{
    for (PartialSlot& slot : g_partials)
        if (slot.set)
            ::unlink(slot.path);
}

void reportFileSizeLimitAsError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace velquin
