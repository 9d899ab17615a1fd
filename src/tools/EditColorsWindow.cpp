#include "tools/EditColorsWindow.h"

#include "app/MainApplication.h"

namespace velquin {

EditColorsWindow::EditColorsWindow(MainApplication* main) : QWidget(main, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace velquin
