#include "tools/EditGraphWindow.h"

#include "app/MainApplication.h"

namespace velquin {

EditGraphWindow::EditGraphWindow(MainApplication* main) : QWidget(main, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace velquin
