// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/FileBytes.h"

#include "base/HugePages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquin {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

// A stream is read in chunks that grow with what it has sent, up to this size each.
constexpr std::size_t kFirstChunk = std::size_t(64) << 10;
constexpr std::size_t kLargestChunk = std::size_t(16) << 20;

Error refuse(std::string reason)
{
    return Error::plain(Error::Kind::File, std::move(reason));
}

std::string tooLargeReason(std::size_t maxBytes)
{
    if (maxBytes >= (std::size_t(1) << 20))
        return "is larger than " + std::to_string(maxBytes >> 20) + " MB";
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

std::string notRegularReason(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    return std::string(kNotRegularFileReason);
}

// Why a file named for reading is not read when it has nothing to give yet: a kernel file
// (/proc/kmsg) looks regular, yet waits for data that may never come.
constexpr const char* kWouldBlockReason =
    "waits for data that may never come (a kernel or device file); it is not read";

// One read, repeated after a signal. A descriptor that does not block (standard input may have
// been left so) is read once there is something to read where `mayWait`; otherwise a read that
// would wait fails with EAGAIN.
ssize_t readSome(int fd, char* into, std::size_t room, bool mayWait)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, room);
        if (got >= 0)
            return got;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && !mayWait)
            return -1;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, -1) < 0 && errno != EINTR)
                return -1;
        } else if (errno != EINTR) {
            return -1;
        }
    }
}

std::string failureReason(int code)
{
    return code == EAGAIN || code == EWOULDBLOCK ? kWouldBlockReason : std::strerror(code);
}

}  // namespace

void FileBytes::allocate(std::size_t capacity)
{
    buffer_.reset();  // never two large buffers at once
    capacity_ = 0;
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
    adviseHugePages(buffer_.get(), capacity);
    capacity_ = capacity;
}

Result<void> FileBytes::load(const std::string& path, std::size_t maxBytes)
{
    if (path == kStandardInputName)
        return read(STDIN_FILENO, maxBytes);
    size_ = 0;
    // A file named here is read without waiting; standard input is the user's own stream.
    mayWait_ = false;
    // Looked at before it is opened: opening a device can act on it, and opening a pipe would
    // let its waiting writer go on, only to find nobody reading.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(notRegularReason(info));
    // Without blocking, should the name have become a pipe in between.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0)
        return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(notRegularReason(info));
    return readOpen(file.fd, info, maxBytes);
}

Result<void> FileBytes::read(int fd, std::size_t maxBytes)
{
    size_ = 0;
    mayWait_ = true;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return refuse(std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return refuse(notRegularReason(info));
    return readOpen(fd, info, maxBytes);
}

Result<void> FileBytes::readOpen(int fd, const struct stat& info, std::size_t maxBytes)
{
    try {
        if (!S_ISREG(info.st_mode))
            return readStream(fd, maxBytes);
        // Standard input may start inside a file.
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        const off_t left = info.st_size - std::max<off_t>(at, 0);
        return readRegular(fd, std::size_t(std::max<off_t>(left, 0)), maxBytes);
    } catch (const std::bad_alloc&) {
        size_ = 0;
        return Error::plain(Error::Kind::System, std::strerror(ENOMEM));
    }
}

Result<void> FileBytes::readRegular(int fd, std::size_t expected, std::size_t maxBytes)
{
    if (expected > maxBytes)
        return refuse(tooLargeReason(maxBytes));
    // One byte more than the size, so that the end is seen without growing.
    if (capacity_ < expected + 1)
        allocate(expected + 1);
    while (size_ < capacity_) {
        const ssize_t got = readSome(fd, buffer_.get() + size_, capacity_ - size_, mayWait_);
        if (got < 0) {
            size_ = 0;
            return refuse(failureReason(errno));
        }
        if (got == 0)
            return {};
        size_ += std::size_t(got);
    }
    // The file grows while it is read: read on to its end.
    return readStream(fd, maxBytes);
}

Result<void> FileBytes::readStream(int fd, std::size_t maxBytes)
{
    // Chunks that grow with the total, joined once at the end: never two copies of the whole,
    // and a stream beyond the limit is refused as soon as it passes it. What is already in the
    // buffer is the first chunk.
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };
    std::vector<Chunk> chunks;
    std::size_t total = size_;
    if (size_ > 0)
        chunks.push_back({std::move(buffer_), size_, capacity_});
    capacity_ = 0;
    size_ = 0;
    for (;;) {
        if (chunks.empty() || chunks.back().size == chunks.back().capacity) {
            if (total > maxBytes)
                return refuse(tooLargeReason(maxBytes));
            const std::size_t capacity = std::min({std::max(total, kFirstChunk), kLargestChunk, maxBytes + 1 - total});
            chunks.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
            adviseHugePages(chunks.back().bytes.get(), capacity);
        }
        Chunk& chunk = chunks.back();
        const ssize_t got = readSome(fd, chunk.bytes.get() + chunk.size, chunk.capacity - chunk.size, mayWait_);
        if (got < 0)
            return refuse(failureReason(errno));
        if (got == 0)
            break;
        chunk.size += std::size_t(got);
        total += std::size_t(got);
    }
    if (chunks.size() == 1) {
        buffer_ = std::move(chunks.front().bytes);
        capacity_ = chunks.front().capacity;
        size_ = total;
        return {};
    }
    allocate(total);
    for (Chunk& chunk : chunks) {
        std::memcpy(buffer_.get() + size_, chunk.bytes.get(), chunk.size);
        size_ += chunk.size;
        chunk.bytes.reset();
    }
    return {};
}

}  // namespace velquin
