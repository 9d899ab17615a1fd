// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/GraphSettings.h"
#include "widgets/ToolWindow.h"

#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace velquin {

class MainPresenter;

// Edits the graph settings through the presenter, live: every keystroke is the setting, so there
// is no OK or Cancel. "Close" asks for a redraw with the new settings; whoever draws closes the window
// once the drawing took the values. Closing by the window manager keeps the edits without drawing.
class EditGraphWindow : public ToolWindow {
    Q_OBJECT
public:
    // The presenter must outlive the window.
    EditGraphWindow(MainPresenter& presenter, QWidget* parent);

    // The "Close" button: asks for the redraw.
    void close_update_graph();
    // Shows the settings again after they were changed elsewhere (a style file was loaded).
    void showSettings();

    // The entry and caption of one of the window's settings; nullptr for a setting it does not show.
    QLineEdit* entry(LiveSetting GraphSettings::*setting) const;
    QLabel* caption(LiveSetting GraphSettings::*setting) const;
    QComboBox* fontMenu() const { return fontMenu_; }
    QLabel* fontCaption() const { return fontCaption_; }

private:
    struct Field {
        LiveSetting GraphSettings::*setting;
        QLineEdit* entry;
        QLabel* caption;
    };

    MainPresenter& presenter_;
    std::vector<Field> fields_;  // in the focus order
    QComboBox* fontMenu_ = nullptr;
    QLabel* fontCaption_ = nullptr;
};

}  // namespace velquin
