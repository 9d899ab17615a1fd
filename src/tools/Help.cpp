#include "tools/Help.h"

#include <QWidget>

namespace velquin {

Help::Help(QWidget* main) : screen_help(new QWidget(main, Qt::Window))
{
    screen_help->setAttribute(Qt::WA_DeleteOnClose);
    screen_help->resize(700, 300);
}

void Help::welcome() { screen_help->show(); }
void Help::documentary() { screen_help->show(); }
void Help::about() { screen_help->show(); }

}  // namespace velquin
