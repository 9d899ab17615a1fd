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
    }
    return {};
}

Result<void> writeWholeFile(const std::string& path, std::string_view bytes)
{
    if (auto writable = checkWritableName(path); !writable)
        return writable;
    const std::string target = resolvedTarget(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;

    std::string partial;
    const int fd = createPartial(target, &partial);
    if (fd < 0)
        return systemFailure(errno);
    rememberPartial(partial);
    Result<void> written = writeAll(fd, bytes);
    // The replaced file's permissions carry over, as an editor keeps them.
    if (written && replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        written = systemFailure(errno);
    // Some file systems (network, quotas) report a full disk only when the data is flushed.
    if (written && ::fsync(fd) != 0)
        written = systemFailure(errno);
    if (::close(fd) != 0 && written)
        written = systemFailure(errno);
    if (written && ::rename(partial.c_str(), target.c_str()) != 0)
        written = systemFailure(errno);
    if (!written)
        ::unlink(partial.c_str());
    forgetPartial();
    return written;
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
