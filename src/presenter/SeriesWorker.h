// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "session/SeriesRequest.h"

#include <QObject>
#include <QThread>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace velquin {

// Draws series on a thread of its own, so that listing, reading and building a series of a
// hundred thousand patterns never holds up the window: the window's thread only takes the
// finished figure. Only the newest drawing asked for is answered; an older one stops at its next
// file and its result, if it came first, is dropped, never shown after a newer one.
//
// Nothing the thread uses can be freed under it: a drawing holds its request, a copy of
// everything it reads from, whose profiles it shares with the session (which lets go of them
// when it leaves the series; the drawing then frees them as it ends), and its own progress,
// shared with the window's thread, which reads it through atomics only. Results are handed over
// by a queued call on this object, which is dropped if it is deleted first; its deletion stops
// the drawing under way and waits for the thread to end.
class SeriesWorker : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(Result<SeriesDrawing>)>;
    // How a request is drawn on the thread: drawSeries, or a stand-in of a test's.
    using DrawFunction = std::function<Result<SeriesDrawing>(const SeriesRequest&, SeriesProgress&, unsigned threads)>;

    explicit SeriesWorker(DrawFunction draw = &velquin::drawSeries, QObject* parent = nullptr);
    ~SeriesWorker() override;

    // Draws `request` on the thread; `answer` takes the drawing (or why there is none) on this
    // object's thread, unless another drawing is asked for, or forget() is called, before then.
    void draw(SeriesRequest request, Answer answer);
    // Answers no drawing asked for until now; the one under way stops at its next file.
    void forget();
    // Whether a drawing asked for is still to be answered.
    bool isDrawing() const { return static_cast<bool>(answer_); }
    // How far the newest drawing has come: files looked at, and of how many (0 while listing).
    std::size_t filesDone() const;
    std::size_t filesInAll() const;

private:
    // Lets the thread free a drawing no one will show: a big series' model takes a while.
    void discard(Result<SeriesDrawing> drawing);

    DrawFunction draw_;  // called on the thread only
    QThread thread_;
    QObject* worker_;  // lives on thread_
    std::uint64_t newest_ = 0;
    Answer answer_;
    std::shared_ptr<SeriesProgress> progress_ = std::make_shared<SeriesProgress>();
};

}  // namespace velquin
