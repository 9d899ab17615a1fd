#pragma once

#include <QWidget>

namespace velquin {

class MainApplication;

// Chooses the plot colours; "Close & Update" redraws and closes.
class EditColorsWindow : public QWidget {
    Q_OBJECT
public:
    explicit EditColorsWindow(MainApplication* main);
};

}  // namespace velquin
