#pragma once

#include <QWidget>

namespace velquin {

class MainApplication;

// Edits the graph settings live; "Close" redraws and closes.
class EditGraphWindow : public QWidget {
    Q_OBJECT
public:
    explicit EditGraphWindow(MainApplication* main);
};

}  // namespace velquin
