// SPDX-License-Identifier: GPL-3.0-or-later

#include "presenter/SeriesWorker.h"

#include <QMetaObject>

#include <algorithm>
#include <new>
#include <thread>
#include <utility>

namespace velquin {

SeriesWorker::SeriesWorker(DrawFunction draw, QObject* parent)
    : QObject(parent), draw_(std::move(draw)), worker_(new QObject)
{
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("velquin series worker"));
    thread_.start();
}

SeriesWorker::~SeriesWorker()
{
    forget();
    thread_.quit();
    thread_.wait();
    // Drawings never begun are dropped with the thread's events here, after it ended.
    delete worker_;
}

void SeriesWorker::draw(SeriesRequest request, Answer answer)
{
    forget();
    const std::uint64_t ticket = ++newest_;
    answer_ = std::move(answer);
    progress_ = std::make_shared<SeriesProgress>();
    // The thread's own copies: the request, and a share of the progress this object may let go.
    QMetaObject::invokeMethod(
        worker_,
        [this, ticket, request = std::move(request), progress = progress_]() mutable {
            // Asked to stop before it began: a newer drawing waits behind it.
            if (progress->stop.load(std::memory_order_relaxed))
                return;
            Result<SeriesDrawing> drawing = Error::plain(Error::Kind::System, "not enough memory to draw the series");
            try {
                drawing = draw_(request, *progress, std::max(1u, std::thread::hardware_concurrency()));
            } catch (const std::bad_alloc&) {
            }
            // Queued onto this object's thread. This object outlives the thread (its deletion waits
            // for it), and a call still queued when it is deleted is dropped with it.
            QMetaObject::invokeMethod(
                this,
                [this, ticket, drawing = std::move(drawing)]() mutable {
                    if (ticket != newest_ || !answer_) {
                        discard(std::move(drawing));
                        return;
                    }
                    // The answer may ask for another drawing: it is taken out first.
                    const Answer answer = std::exchange(answer_, nullptr);
                    answer(std::move(drawing));
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SeriesWorker::forget()
{
    answer_ = nullptr;
    progress_->stop.store(true, std::memory_order_relaxed);
}

std::size_t SeriesWorker::filesDone() const
{
    return progress_->done.load(std::memory_order_relaxed);
}

std::size_t SeriesWorker::filesInAll() const
{
    return progress_->total.load(std::memory_order_relaxed);
}

void SeriesWorker::discard(Result<SeriesDrawing> drawing)
{
    QMetaObject::invokeMethod(
        worker_, [drawing = std::move(drawing)]() mutable { drawing = Error::plain(Error::Kind::Input, {}); },
        Qt::QueuedConnection);
}

}  // namespace velquin
