// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace velquin {

// What tells that a file on disk changed without reading it: which file the name reaches, its
// size and its modification time. A name that reaches nothing has the empty stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStampOf(const std::string& path);

}  // namespace velquin
