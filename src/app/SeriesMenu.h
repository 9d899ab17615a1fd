#pragma once

#include "session/Session.h"

#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QMenu;
class QWidget;

namespace velquin {

class DialogProvider;

// The Plot menu's entries for how a series is drawn: map or waterfall, the colour map, what the
// colour shows and how, the waterfall's step and calculated curves, the series axis' title and a
// labels file. Each choice goes into the session's series settings and, while a series is
// shown, draws it again; a typed value that is refused changes nothing and is reported.
class SeriesMenu : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> redraw;                // draws the shown series again
        std::function<void(const QString&)> report;  // says why a value was refused
    };
    // Adds the entries to `plot`. `session` and `dialogs` outlive the menu; `parent` is the
    // window the dialogs belong to.
    SeriesMenu(QMenu* plot, Session& session, DialogProvider& dialogs, QWidget* parent, Hooks hooks);

    void askStep();
    void askTitle();
    void chooseLabelsFile();
    void forgetLabelsFile();

private:
    // Adds checkable entries, one of which is checked, that set one setting.
    template <typename Value>
    void addChoices(QMenu* menu, Value SeriesSettings::*setting, const std::vector<std::pair<QString, Value>>& choices);
    void addToggle(QMenu* menu, const QString& caption, bool SeriesSettings::*setting);
    void changed();

    Session& session_;
    DialogProvider& dialogs_;
    QWidget* parent_;
    Hooks hooks_;
};

}  // namespace velquin
