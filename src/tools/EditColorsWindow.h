// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/ToolWindow.h"

#include <memory>
#include <string>

class QGridLayout;
class QLineEdit;

namespace velquin {

class DialogProvider;
class MainPresenter;

// Chooses five of the plot colours through the presenter; each choice is stored at once, and one
// that is no #rrggbb colour is refused (and reported by the presenter). "Close & Update" asks for a redraw;
// whoever draws closes the window once the drawing succeeded. Closing by the window manager
// keeps the colours without drawing.
class EditColorsWindow : public ToolWindow {
    Q_OBJECT
public:
    // The presenter must outlive the window.
    EditColorsWindow(MainPresenter& presenter, std::shared_ptr<DialogProvider> dialogs, QWidget* parent);

    // The "Close & Update" button: asks for the redraw.
    void close_update_color();
    // Shows the colours again after they were changed elsewhere (a style file was loaded).
    void showColors();

    // One row of the window: a colour with its button, chooser title and swatch.
    struct Row;

    // Disabled entries whose background shows the colour.
    QLineEdit* color_exp = nullptr;
    QLineEdit* color_refl1 = nullptr;
    QLineEdit* color_refl2 = nullptr;
    QLineEdit* color_refl3 = nullptr;
    QLineEdit* color_res = nullptr;

private:
    void choose(const Row& row);

    MainPresenter& presenter_;
    std::shared_ptr<DialogProvider> dialogs_;
};

}  // namespace velquin
