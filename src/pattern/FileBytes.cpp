#include "pattern/FileBytes.h"

#include "pattern/HugePages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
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

constexpr std::size_t kFirstRead = 64 * 1024;  // when the size is not known in advance

}  // namespace

void FileBytes::grow(std::size_t capacity)
{
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    adviseHugePages(larger.get(), capacity);
    if (size_ > 0)
        std::memcpy(larger.get(), buffer_.get(), size_);
    buffer_ = std::move(larger);
    capacity_ = capacity;
}

bool FileBytes::load(const std::string& path, std::size_t maxBytes, std::string* error)
{
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes >> 20) + " MB";
    size_ = 0;
    const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || fstat(file.fd, &info) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        *error = std::strerror(EISDIR);
        return false;
    }
    // One byte more than the size, so that the end is seen without growing; a file that grows
    // meanwhile, or one whose size is unknown (pipes), is read on until its end.
    if (S_ISREG(info.st_mode) && std::size_t(info.st_size) > maxBytes) {
        *error = tooLarge;
        return false;
    }
    const std::size_t expected = S_ISREG(info.st_mode) ? std::size_t(info.st_size) + 1 : kFirstRead;
    if (capacity_ < expected)
        grow(expected);
    for (;;) {
        if (size_ > maxBytes) {
            *error = tooLarge;
            size_ = 0;
            return false;
        }
        if (size_ == capacity_)
            grow(std::min(2 * capacity_, maxBytes + 1));
        const ssize_t got = read(file.fd, buffer_.get() + size_, capacity_ - size_);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = std::strerror(errno);
            size_ = 0;
            return false;
        }
        if (got == 0)
            return true;
        size_ += std::size_t(got);
    }
}

}  // namespace velquin
