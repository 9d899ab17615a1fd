// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"
#include "widgets/ToolWindow.h"

#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;

namespace velquin {

class MainPresenter;

// Edits, live like Edit Graph, the settings a figure for a paper needs beyond Edit Graph's: where
// the difference curve, the rows of reflection marks and the legend go, markers and lines, the
// axis titles and legend entries, the minus sign, the magnified region, the phases' names and the
// colours of phases 4 to 8 (#rrggbb; Edit Colors has those of 1 to 3). "Close" asks for a redraw;
// closing by the window manager keeps the edits without drawing.
class PaperSettingsWindow : public ToolWindow {
    Q_OBJECT
public:
    // The presenter must outlive the window.
    PaperSettingsWindow(MainPresenter& presenter, QWidget* parent);

    // The "Close" button: asks for the redraw.
    void close_update_graph();
    // Shows the settings again after they were changed elsewhere (a style file was loaded).
    void showSettings();

    // The entry of a setting; nullptr for one the window does not edit or offers in a menu.
    QLineEdit* entry(LiveSetting GraphSettings::*setting) const;
    // The menu of a setting that takes one of a few words; nullptr for the others.
    QComboBox* menu(LiveSetting GraphSettings::*setting) const;
    // The names of phases 1, 2, … as the user types them; an empty field names none.
    const std::vector<QLineEdit*>& phaseNameEntries() const { return phaseNameEntries_; }
    // The entry of a colour; nullptr for one Edit Colors offers.
    QLineEdit* colorEntry(std::string PlotColors::*color) const;

private:
    void showPhaseNames();

    MainPresenter& presenter_;
    std::vector<std::pair<std::string PlotColors::*, QLineEdit*>> colorEntries_;
    std::vector<std::pair<LiveSetting GraphSettings::*, QLineEdit*>> entries_;
    std::vector<std::pair<LiveSetting GraphSettings::*, QComboBox*>> menus_;
    std::vector<QLineEdit*> phaseNameEntries_;
};

}  // namespace velquin
