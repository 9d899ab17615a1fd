// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct stat;

namespace velquin {

// The name that reads standard input instead of a file.
inline constexpr std::string_view kStandardInputName = "-";
// Why a device or a pipe named as a file is not read; velquin-render adds that "-" reads one.
inline constexpr std::string_view kNotRegularFileReason = "is not a regular file (a device or a pipe)";

// A whole file's bytes, read once into one buffer sized from the file's size and placed on huge
// pages, so that a large pattern costs one copy and a few page faults. (Not mapped: a file
// written again while it is being read must not take the program down.)
class FileBytes {
public:
    // Reads the regular file at `path`, or standard input for "-". A failure (of kind File; System when memory runs
    // out) says why: the file cannot be opened or read, holds more than maxBytes (a runaway stream must not fill the
    // memory), or is not a regular file: a device or a pipe named here could block for ever or never end, so it is
    // refused without being read. A kernel file that looks regular but has nothing to give yet (/proc/kmsg) is
    // refused as soon as a read would wait.
    Result<void> load(const std::string& path, std::size_t maxBytes);
    // Reads an open descriptor to its end: a regular file as load does, anything else (a pipe,
    // a terminal) as a stream of unknown size, never holding much more than maxBytes.
    Result<void> read(int fd, std::size_t maxBytes);
    std::string_view bytes() const { return {buffer_.get(), size_}; }

private:
    Result<void> readOpen(int fd, const struct stat& info, std::size_t maxBytes);
    Result<void> readRegular(int fd, std::size_t expected, std::size_t maxBytes);
    Result<void> readStream(int fd, std::size_t maxBytes);
    void allocate(std::size_t capacity);

    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    bool mayWait_ = true;  // for data to come: standard input only
};

}  // namespace velquin
