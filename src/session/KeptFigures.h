// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <string>
#include <vector>

namespace velquin {

// The figure each running window keeps for the next run, as a project in the user's data folder,
// so that quitting loses nothing. Each window keeps its own file (last-figure-ID.velquin) and
// holds a lock (last-figure-ID.lock) for as long as it runs: a second window never takes or
// deletes the file of one that still runs. The figure offered at a start is the newest kept
// before it that reads as a project; the files of windows that ended, other than that one, are
// removed then.
class KeptFigures {
public:
    // `folder` holds the files; `formerFolders` are read too, for figures an earlier version kept
    // elsewhere.
    explicit KeptFigures(std::string folder, std::vector<std::string> formerFolders = {});
    KeptFigures(const KeptFigures&) = delete;
    KeptFigures& operator=(const KeptFigures&) = delete;
    ~KeptFigures();  // the lock goes; the figure stays for the next run

    // Takes this window's place: finds the figure to offer, makes the folder and the lock. The
    // refusal says where and why: "the last figure cannot be kept in ~/.local/share/velquin:
    // Permission denied". The figure to offer is found either way.
    Result<void> claim();

    // The newest figure kept before claim(); empty when there is none.
    const std::string& offered() const { return offered_; }
    // Where this window keeps its figure; empty until claim() succeeds.
    const std::string& path() const { return path_; }
    // Whether `path` is one of the kept figures' files (a figure opened from there is no project
    // of the user's).
    bool holds(const std::string& path) const;

    // Writes this window's figure whole; the refusal says where and why, as claim's does.
    Result<void> keep(const std::string& projectText);

private:
    void findOffered();
    Error cannotKeep(int code) const;

    std::string folder_;
    std::vector<std::string> formerFolders_;
    std::string offered_;
    std::string path_;
    std::string lockPath_;
    int lock_ = -1;
};

}  // namespace velquin
