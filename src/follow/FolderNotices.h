// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velquin {

// The system's notices of one folder's pattern files: one watch on the folder names every file
// written, added, removed or renamed in it, however many it holds, so nothing needs to be looked
// at until one of them changes. Files reached by links (elsewhere) are watched one by one.
// Reading the notices is cheap and happens on the thread the object lives on.
class FolderNotices : public QObject {
    Q_OBJECT
public:
    explicit FolderNotices(QObject* parent = nullptr);
    ~FolderNotices() override;

    // Watches `folder`, in place of one watched before: a folder made again under the same name
    // is another folder. False when it cannot be watched (it is not there).
    bool watchFolder(const std::string& folder);
    bool isWatchingFolder() const { return folderWatch_ >= 0; }
    // Watches these files as well, in place of the files watched before.
    void watchFiles(const std::vector<std::string>& files);
    void stop();
    // Reads the notices that arrived; done by itself when they do.
    void readNotices();

signals:
    // A pattern file of the folder, or a file watched, was written, added, removed or renamed;
    // or notices were lost, so any may have been.
    void touched();
    // The folder was removed or renamed away; its watch ended.
    void folderLost();

private:
    void dropFolderWatch();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    int folderWatch_ = -1;
    std::set<int> fileWatches_;
};

}  // namespace velquin
