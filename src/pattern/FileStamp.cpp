// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace velquin {

namespace {

FileStamp stampOf(const struct stat& info)
{
    constexpr std::int64_t kNsPerSecond = 1000000000;
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
            std::int64_t(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec};
}

}  // namespace

FileStamp fileStampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return stampOf(info);
}

FileStamp fileStampAt(int folder, const char* name)
{
    struct stat info {};
    if (::fstatat(folder, name, &info, 0) != 0)
        return {};
    return stampOf(info);
}

}  // namespace velquin
