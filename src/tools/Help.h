#pragma once

class QWidget;

namespace velquin {

// A help window with one fixed text.
class Help {
public:
    explicit Help(QWidget* main);
    void welcome();
    void documentary();
    void about();

    QWidget* screen_help;
};

}  // namespace velquin
