// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/RecentFiles.h"

#include <algorithm>

namespace velquin {

// Keeps names newest first; the loading constructor filters as it appends, while add and choose
// take a name out through remove.
RecentFiles::RecentFiles(const std::vector<std::string>& stored)
{
    for (const std::string& path : stored) {
        if (paths_.size() == kRecentFilesKept)
            break;
        if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end())
            paths_.push_back(path);
    }
}

void RecentFiles::add(const std::string& path)
{
    if (path.empty())
        return;
    // Removing first makes a reopened file move to the front: b added to a, b, c gives b, a, c.
    remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kRecentFilesKept)
        paths_.resize(kRecentFilesKept);
}

bool RecentFiles::choose(const std::string& path, bool exists)
{
    if (!exists)
        remove(path);
    return exists;
}

void RecentFiles::remove(const std::string& path)
{
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

}  // namespace velquin
