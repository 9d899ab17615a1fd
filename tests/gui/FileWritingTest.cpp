#include "TestSupport.h"

#include "plot/FigureCanvas.h"
#include "plot/NavigationToolbar.h"
#include "tools/EditGraphWindow.h"
#include "widgets/ExportDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace velquin;
using namespace velquin::test;

// What the commands that write files do with a file already there, and how they refuse what
// they cannot write.

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString status(const MainApplication& w)
{
    return w.statusBar()->currentMessage();
}

}  // namespace

// A style file Velquin writes always loads again: a value typed into Edit Graph but never
// drawn is refused before a file is asked for, naming the field.
TEST(StyleMenu, SaveStyleRefusesAValueThatWouldNotLoad)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    w.Edit_graph();
    ASSERT_NE(w.Top, nullptr);
    w.Top->size_x_length_entry->setText("0");  // typed, Close not pressed
    f.dialogs->saveAnswers = {dir.filePath("paper.ini")};
    testing::internal::CaptureStderr();
    w.save_style();
    const std::string err = testing::internal::GetCapturedStderr();
    const QString refusal = "Style not saved: Plot Width x: '0' must be between 0.01 and 1.5 (fraction of the figure width)";
    EXPECT_EQ(status(w), refusal);
    EXPECT_EQ(err, "velquin: " + refusal.toStdString() + "\n");
    EXPECT_TRUE(f.dialogs->titles.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("paper.ini")));

    w.Top->size_x_length_entry->setText("0.7");
    w.save_style();
    EXPECT_EQ(status(w), "Style saved to " + QDir::toNativeSeparators(dir.filePath("paper.ini")));
    EXPECT_TRUE(bytesOf(dir.filePath("paper.ini")).contains("plot_width_x = 0.7\n"));
}
