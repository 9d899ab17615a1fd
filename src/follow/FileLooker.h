// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/FileStamp.h"
#include "session/Session.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velquin {

// Each file's stamp by its path.
using FileStamps = std::map<std::string, FileStamp>;

// What a look at a series' files found. The stamps are shared, not copied: a folder's may be a
// hundred thousand, and the window keeps them as they were reported and as last changed.
struct FileLook {
    // Each followed file's stamp; for a folder, its pattern files as it holds them now.
    std::shared_ptr<const FileStamps> stamps = std::make_shared<const FileStamps>();
    // The folder's pattern files that are symbolic links: a write to what they reach is not
    // noticed in the folder itself.
    std::vector<std::string> linked;
};

// How a series' files are looked at: the folder listed, or the files given, and each stamped.
using LookFunction = std::function<FileLook(const SeriesSource&)>;
FileLook lookAtFiles(const SeriesSource& source);

// Looks at a series' files on a thread of its own, so that listing a folder of a hundred thousand
// patterns and stamping each never holds up the window. Only the newest look asked for is
// answered: one asked for before it is dropped, before it starts or once it ends. The thread
// keeps its own copies of what it looks at, and the looker waits for its look when deleted.
class FileLooker : public QObject {
    Q_OBJECT
public:
    explicit FileLooker(LookFunction look = lookAtFiles, QObject* parent = nullptr);
    ~FileLooker() override;

    // Looks at `source` on the thread; `looked` says what was found, with the ticket returned.
    std::uint64_t lookAt(const SeriesSource& source);
    // Answers no look asked for until now.
    void forget();
    // Lets the thread free what the window holds no longer: a big folder's stamps take a while.
    void discard(std::shared_ptr<const void> held);

signals:
    void looked(std::uint64_t ticket, const velquin::FileLook& found);

private:
    LookFunction look_;
    QThread thread_;
    QObject* worker_;  // lives on thread_
    std::atomic<std::uint64_t> newest_{0};
};

}  // namespace velquin
