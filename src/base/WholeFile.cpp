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

// The new file of the write under way, for discardWriteInProgress.
char g_partialPath[PATH_MAX];
volatile std::sig_atomic_t g_partialSet = 0;

std::string systemReason(int code)
{
    return std::strerror(code);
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
int createPartial(const std::string& target, std::string* partial)
{
    static std::atomic<unsigned> counter{0};
    const std::string stem = folderOf(target) + "/." + baseNameOf(target) + ".velquin-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned salt = unsigned(::getpid()) * 2654435761u ^ unsigned(std::time(nullptr)) ^
                              (counter.fetch_add(1) * 40503u);
        *partial = stem + std::to_string(salt % 1000000u);
        if (partial->size() >= sizeof g_partialPath) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const int fd = ::open(partial->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void rememberPartial(const std::string& partial)
{
    g_partialSet = 0;
    std::memcpy(g_partialPath, partial.c_str(), partial.size() + 1);
    g_partialSet = 1;
}

void forgetPartial()
{
    g_partialSet = 0;
}

bool writeAll(int fd, std::string_view bytes, int* code)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing without an error is a full device.
            *code = written < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

}  // namespace

std::string unwritableFileReason(const std::string& path)
{
    if (path.empty())
        return "no file name given";
    if (path.back() == '/')
        return "names a folder, not a file";
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return "is a folder, not a file";
        if (!S_ISREG(info.st_mode))
            return "is not a regular file (a device or a pipe); it is not written";
    }
    return {};
}

Result<void, std::string> writeWholeFile(const std::string& path, std::string_view bytes)
{
    if (std::string reason = unwritableFileReason(path); !reason.empty())
        return reason;
    const std::string target = resolvedTarget(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;

    std::string partial;
    const int fd = createPartial(target, &partial);
    if (fd < 0)
        return systemReason(errno);
    rememberPartial(partial);
    int code = 0;
    bool ok = writeAll(fd, bytes, &code);
    // The replaced file's permissions carry over, as an editor keeps them.
    if (ok && replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        code = errno, ok = false;
    // Some file systems (network, quotas) report a full disk only when the data is flushed.
    if (ok && ::fsync(fd) != 0)
        code = errno, ok = false;
    if (::close(fd) != 0 && ok)
        code = errno, ok = false;
    if (ok && ::rename(partial.c_str(), target.c_str()) != 0)
        code = errno, ok = false;
    if (!ok)
        ::unlink(partial.c_str());
    forgetPartial();
    if (!ok)
        return systemReason(code);
    return {};
}

void discardWriteInProgress() noexcept
{
    if (g_partialSet)
        ::unlink(g_partialPath);
}

void reportFileSizeLimitAsError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace velquin
