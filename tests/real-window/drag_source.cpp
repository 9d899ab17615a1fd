// SPDX-License-Identifier: GPL-3.0-or-later
// A window that drags the files named on its command line when the mouse is pressed in it: the
// real-window tests drop them onto Velquin through the X server's drag and drop, as a file
// manager would.
//
//   velquin_drag_source X Y FILE...   (the window's top-left corner on the screen)

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) { setWindowTitle(QStringLiteral("Drag Source")); }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("drag-source: %s\n", done == Qt::IgnoreAction ? "not dropped" : "dropped");
        std::fflush(stdout);
    }

private:
    QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: velquin_drag_source X Y FILE...\n");
        return 2;
    }
    QList<QUrl> urls;
    for (qsizetype i = 3; i < arguments.size(); ++i)
        urls << QUrl::fromLocalFile(arguments[i]);
    DragSource window(urls);
    window.setGeometry(arguments[1].toInt(), arguments[2].toInt(), 120, 80);
    window.show();
    return QApplication::exec();
}
