#include "app/MainApplication.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquin"));
    QApplication::setApplicationVersion(QStringLiteral(VELQUIN_VERSION));
    velquin::MainApplication window;
    window.show();
    return QApplication::exec();
}
