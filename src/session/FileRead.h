#pragma once

#include "base/Result.h"
#include "figure/FigureModel.h"

#include <utility>

namespace velquin {

// What reading the pattern's file came to: the one answer of a load and of a reload. Reads like
// a Result whose value is the drawing's own result: true once the file is loaded, error() says
// why it was not, and *read is the figure or why none is drawn.
struct FileRead {
    enum class Kind {
        Ignored,  // a reload with nothing to do: the file is not followed, or has not changed
        Waiting,  // the file is still being written; a reload waits for its next change
        Refused,  // the file cannot be loaded; nothing changed
        Loaded,   // loaded; `figure` is its drawing or why there is none (none is drawn when the
                  // pattern's figure is not shown, as after New)
    };
    Kind kind = Kind::Ignored;
    Result<FigureModel> figure = Error{};

    explicit operator bool() const { return kind == Kind::Loaded; }
    // Why the file was not loaded (Refused, Waiting).
    const Error& error() const { return figure.error(); }
    Result<FigureModel>& operator*() & { return figure; }
    const Result<FigureModel>& operator*() const& { return figure; }
    Result<FigureModel>&& operator*() && { return std::move(figure); }
    Result<FigureModel>* operator->() { return &figure; }
    const Result<FigureModel>* operator->() const { return &figure; }
};

}  // namespace velquin
