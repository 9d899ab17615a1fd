// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/GraphSettings.h"
#include "widgets/ToolWindow.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace velquin {

// Edits the graph settings it is given, live: every keystroke is the setting, so there is no
// OK or Cancel. "Close" asks for a redraw with the new settings; whoever draws closes the window
// once the drawing took the values. Closing by the window manager keeps the edits without drawing.
class EditGraphWindow : public ToolWindow {
    Q_OBJECT
public:
    // The settings must outlive the window.
    EditGraphWindow(GraphSettings& settings, QWidget* parent);

    // The "Close" button: asks for the redraw.
    void close_update_graph();
    // Shows the settings again after they were changed elsewhere (a style file was loaded).
    void showSettings();

    QLabel* label_input = nullptr;
    QLineEdit* font_size_axes_entry = nullptr;
    QLabel* font_size_axes_label = nullptr;
    QLineEdit* font_size_ticks_entry = nullptr;
    QLabel* font_size_ticks_label = nullptr;
    QLineEdit* font_size_legend_entry = nullptr;
    QLabel* font_size_legend_label = nullptr;
    QLineEdit* space_y_axis_entry = nullptr;
    QLabel* space_y_axis_label = nullptr;
    QLineEdit* size_x_entry = nullptr;
    QLabel* size_x_label = nullptr;
    QLineEdit* size_y_entry = nullptr;
    QLabel* size_y_label = nullptr;
    QLineEdit* size_x_space_entry = nullptr;
    QLabel* size_x_space_label = nullptr;
    QLineEdit* size_y_space_entry = nullptr;
    QLabel* size_y_space_label = nullptr;
    QLineEdit* size_x_length_entry = nullptr;
    QLabel* size_x_length_label = nullptr;
    QLineEdit* size_y_length_entry = nullptr;
    QLabel* size_y_length_label = nullptr;
    QComboBox* font_menu = nullptr;
    QLabel* font_label = nullptr;

    // Whether the window has a field for the setting; the paper settings window has the others.
    static bool holds(LiveSetting GraphSettings::*setting);

private:
    GraphSettings& settings_;
};

}  // namespace velquin
