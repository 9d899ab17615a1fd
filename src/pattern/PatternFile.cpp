#include "pattern/PatternFile.h"

#include "pattern/PatternReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquin {

namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string shownFileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

InputError unreadable(const std::string& shownName, int error)
{
    return InputError{"", "", shownName + ": cannot be read: " + std::strerror(error)};
}

InputError tooLarge(const std::string& shownName)
{
    return InputError{"", "", shownName + ": is larger than " + std::to_string(kMaxPatternFileBytes >> 20) +
                                  " MB, more than any pattern file holds"};
}

}  // namespace

Result<std::string> readFileBytes(const std::string& path)
{
    const std::string shownName = shownFileName(path);
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return unreadable(shownName, errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return unreadable(shownName, errno);
    if (S_ISDIR(info.st_mode))
        return unreadable(shownName, EISDIR);
    if (S_ISREG(info.st_mode) && std::size_t(info.st_size) > kMaxPatternFileBytes)
        return tooLarge(shownName);

    // Regular files are read in one go at their size; anything else (a pipe, a device) in
    // steps, never beyond the size limit.
    std::string bytes;
    bytes.resize(S_ISREG(info.st_mode) ? std::size_t(info.st_size) : std::size_t(1) << 16);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= kMaxPatternFileBytes) {
                char probe;
                const ssize_t more = ::read(file.fd, &probe, 1);
                if (more > 0)
                    return tooLarge(shownName);
                if (more < 0 && errno != EINTR)
                    return unreadable(shownName, errno);
                if (more == 0)
                    break;
                continue;
            }
            bytes.resize(std::min(bytes.size() * 2 + 1, kMaxPatternFileBytes));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return unreadable(shownName, errno);
        }
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    bytes.resize(filled);
    return bytes;
}

bool endsWithLineEnd(std::string_view bytes)
{
    return !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

Result<PatternData> parsePatternBytes(const std::string& path, std::string_view bytes)
{
    PatternReadResult result = readPattern(bytes);
    if (!result.ok())
        return InputError{"", "", shownFileName(path) + ", " + result.error.message()};
    return std::move(*result.pattern);
}

Result<PatternFileContents> readPatternFile(const std::string& path)
{
    auto bytes = readFileBytes(path);
    if (!bytes)
        return bytes.error();
    auto data = parsePatternBytes(path, *bytes);
    if (!data)
        return data.error();
    return PatternFileContents{std::move(data).value(), endsWithLineEnd(*bytes)};
}

}  // namespace velquin
