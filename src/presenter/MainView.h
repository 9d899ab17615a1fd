// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/FigureModel.h"
#include "figure/ShownView.h"
#include "series/SeriesFigure.h"
#include "session/MainFields.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velquin {

// The lists of files the user opened, kept between runs.
enum class RecentKind { Pattern, Style };

// What the main window shows, as the presenter sees it: the texts of its fields, the status bar
// and the figure. It decides nothing; tests put a fake in its place.
class MainView {
public:
    virtual ~MainView() = default;

    // The text of one of the six fields (File name, Compound name and the four ranges).
    virtual QString fieldText(std::string MainFields::*field) const = 0;
    virtual void setFieldText(std::string MainFields::*field, const QString& text) = 0;
    // The colour swatch beside Select color.
    virtual void showSwatch(const QString& color) = 0;

    virtual QString statusMessage() const = 0;
    virtual void showStatus(const QString& message) = 0;
    // Long work under way, in the status bar beside the message: what it does and how far it came
    // (`done` of `total`; a total of 0 is not known yet), with a way to stop it, which calls the
    // presenter's stopDrawingSeries(). hideProgress() once it ended.
    virtual void showProgress(const QString& what, std::size_t done, std::size_t total) = 0;
    virtual void hideProgress() = 0;

    // Puts a figure in place of the shown one; returns what its drawing says (a phase's name
    // moved, rows closer than their names).
    virtual std::vector<std::string> showFigure(FigureModel model, ShownView view) = 0;
    virtual void showFigure(SeriesFigureModel model, ShownView view) = 0;
    // The model as its drawing lays it out: the rows and the difference curve where the legend's
    // range puts them, for the data written of it.
    virtual FigureModel laidOut(FigureModel model) const = 0;
    // Shows the figure `scale` times its own pixels (FigureView.h); the figure itself, and what
    // is written of it, stay as they are.
    virtual void setFigureScale(double scale) = 0;
    // The screen's pixels per inch of its physical size, in the pixels the window is laid out in.
    virtual double screenPixelsPerInch() const = 0;
    // Writes the figure shown, as its format takes it, at `dpi` for raster images.
    virtual Result<void> writeShownFigure(const QString& path, int dpi) = 0;
    // Which family draws the figure's font when `family` is not installed; empty when it is.
    virtual QString fontStandIn(const std::string& family) const = 0;
    // Whether the figure may be replaced now: not while a dialog or menu runs its own event loop,
    // which may be using the canvas or the toolbar.
    virtual bool mayReplaceFigureNow() const = 0;
    // The open tool windows show the settings and colours in force again (a style was loaded).
    virtual void showSettingsInToolWindows() = 0;
    // A file opened or saved goes to the top of File > Open Recent.
    virtual void noteRecent(RecentKind kind, const QString& path) = 0;
    // The title bar names the project file shown (none: empty), marked while the figure differs from it.
    virtual void showProjectTitle(const QString& name, bool modified) = 0;
};

}  // namespace velquin
