// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velquin {

// How many files of a kind File > Open Recent lists.
inline constexpr std::size_t kRecentFilesKept = 10;

// The files last opened, newest first, each once and at most kRecentFilesKept of them. It knows
// names only: the window says which files exist and keeps the list between runs.
class RecentFiles {
public:
    RecentFiles() = default;
    // A list as it was stored. The store may have been edited by hand or written by another
    // version: empty names, repeats and names beyond the limit are dropped.
    explicit RecentFiles(const std::vector<std::string>& stored);

    // `path` was opened: it comes first, an earlier mention of it goes, and the oldest name
    // beyond the limit too.
    void add(const std::string& path);
    // `path` was chosen from the menu; false when it no longer exists, and then it is dropped
    // from the list rather than opened.
    bool choose(const std::string& path, bool exists);
    void clear() { paths_.clear(); }

    const std::vector<std::string>& paths() const { return paths_; }
    bool empty() const { return paths_.empty(); }

private:
    void remove(const std::string& path);

    std::vector<std::string> paths_;
};

}  // namespace velquin
