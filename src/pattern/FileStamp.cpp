// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/FileStamp.h"

#include <sys/stat.h>

namespace velquin {

// One stat call fills the whole stamp and follows symbolic links, so it describes the target; any
// stat failure, not just a missing file, gives the empty stamp.
FileStamp fileStampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    constexpr std::int64_t kNsPerSecond = 1000000000;
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
            std::int64_t(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec};
}

}  // namespace velquin
