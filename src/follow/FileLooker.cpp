// SPDX-License-Identifier: GPL-3.0-or-later

#include "follow/FileLooker.h"

#include "series/SeriesFolder.h"

#include <QMetaObject>

#include <filesystem>
#include <system_error>

namespace velquin {

FileLook lookAtFiles(const SeriesSource& source)
{
    FileLook found;
    auto stamps = std::make_shared<FileStamps>();
    found.stamps = stamps;
    if (source.folder.empty()) {
        for (const std::string& path : source.files)
            stamps->emplace(path, fileStampOf(path));
        return found;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    // A folder that cannot be listed (or holds no pattern now) looks empty; its return is a change.
    if (auto files = seriesFilesIn(source.folder))
        for (const std::string& path : *files) {
            stamps->emplace(path, fileStampOf(path));
            if (fs::is_symlink(path, error))
                found.linked.push_back(path);
        }
    return found;
}

FileLooker::FileLooker(LookFunction look, QObject* parent)
    : QObject(parent), look_(std::move(look)), worker_(new QObject)
{
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("velquin file looker"));
    thread_.start();
}

FileLooker::~FileLooker()
{
    forget();
    thread_.quit();
    thread_.wait();
    delete worker_;
}

std::uint64_t FileLooker::lookAt(const SeriesSource& source)
{
    const std::uint64_t ticket = ++newest_;
    // The thread's copies: the source may change or go while it looks.
    QMetaObject::invokeMethod(
        worker_,
        [this, source, ticket] {
            if (newest_ != ticket)
                return;
            FileLook found = look_(source);
            if (newest_ != ticket)
                return;
            // Queued: handed over on the looker's own thread, where its receivers live.
            QMetaObject::invokeMethod(
                this,
                [this, ticket, found = std::move(found)]() mutable {
                    if (newest_ == ticket)
                        emit looked(ticket, found);
                    // Whoever took the stamps holds them; otherwise they are let go on the thread.
                    discard(std::move(found.stamps));
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return ticket;
}

void FileLooker::forget()
{
    ++newest_;
}

void FileLooker::discard(std::shared_ptr<const void> held)
{
    QMetaObject::invokeMethod(
        worker_, [held = std::move(held)]() mutable { held.reset(); }, Qt::QueuedConnection);
}

}  // namespace velquin
