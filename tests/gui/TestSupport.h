// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/MainApplication.h"
#include "widgets/DialogProvider.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failed comparisons of texts show the text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace velquin {
class FigureCanvas;
}

namespace velquin::test {

// Dialogs that answer from queues instead of waiting for a user; an empty queue answers "cancel"
// (and "No" to replacing a file).
class FakeDialogs : public DialogProvider {
public:
    std::deque<QString> openAnswers;
    std::deque<QStringList> openManyAnswers;
    std::deque<QString> folderAnswers;
    std::deque<std::optional<QString>> textAnswers;
    std::deque<QString> saveAnswers;
    std::deque<bool> overwriteAnswers;
    std::deque<std::optional<QString>> colorAnswers;
    // The export dialog, as a user fills it in: a choice its check refuses keeps it open, and the
    // next answer is given in it.
    std::deque<std::optional<ExportChoice>> exportAnswers;
    QStringList titles;          // every dialog title asked, in order
    QStringList filters;         // the file filters offered, in order
    QStringList overwriteAsked;  // the files whose replacement was asked, in order
    QStringList exportRefusals;  // what the export dialog showed for refused choices
    QString exportSuggested;     // the file the last export offered
    QString exportSuggestedResolution;

    QString openFileName(QWidget*, const QString& title, const QString& filter) override;
    QStringList openFileNames(QWidget*, const QString& title, const QString& filter) override;
    QString existingFolder(QWidget*, const QString& title) override;
    std::optional<QString> askText(QWidget*, const QString& title, const QString& label, const QString& text) override;
    QString saveFileName(QWidget*, const QString& title, const QString& filter) override;
    bool confirmOverwrite(QWidget*, const QString& path) override;
    std::optional<QString> chooseColor(QWidget*, const QString& title) override;
    std::optional<ExportChoice> exportChoice(QWidget*, const ExportChoice& suggested,
                                             const ExportCheck& check) override;
};

// A main window on a 1536 x 864 offscreen screen with fake dialogs.
struct MainWindowFixture {
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    Session session;  // outlives the window that shows it
    std::unique_ptr<MainApplication> window = std::make_unique<MainApplication>(session, dialogs);
};

// The same window with samplePattern(points) loaded from dir/p.txt, as Upload loads it; check
// `loaded` first.
struct LoadedWindowFixture : MainWindowFixture {
    explicit LoadedWindowFixture(int points);
    QTemporaryDir dir;
    QString pattern;
    bool loaded = false;
};

// A clock that moves only when the test moves it.
class TestClock : public Clock {
public:
    std::int64_t nowMs() const override { return now_; }
    void advance(std::int64_t ms) { now_ += ms; }

private:
    std::int64_t now_ = 1'000'000;
};

// Delivers the change notices the system has queued: a write has queued its notice by the time
// it returns.
void deliverNotices();

// Waits until the series the presenter draws on its worker is shown, refused or dropped; false
// when it still is not after 20 s.
bool seriesFinished(MainPresenter& presenter);
inline bool seriesFinished(MainApplication& window)
{
    return seriesFinished(window.presenter());
}

// The file's bytes; none when it cannot be read.
QByteArray bytesOf(const QString& path);

// What the window's status bar says now.
QString status(const MainApplication& window);

// Writes text to a file in dir and returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// A small pattern: `points` points from 10 to 80 degrees with peaks at 30 and 55, and reflection i
// (of the given phases) at 15 + 9 i degrees.
QByteArray samplePattern(int points, const std::vector<int>& phases = {1, 2, 3});

// `piece` written `times` times over: long labels for hostile-input tests.
QString repeated(const QString& piece, int times);

// The canvas of the main window rendered as an image of its own size.
QImage renderCanvas(MainApplication& window);
QImage renderFigure(FigureCanvas& canvas);

// A canvas of its own showing samplePattern(points), drawn as the main window draws it, with
// `settings` and the compound name; laid out, so that it answers mouse events at once.
std::unique_ptr<FigureCanvas> patternCanvas(int points, const GraphSettings& settings = {},
                                            const std::string& compound = "");

// A text of a vector drawing at its printed size.
struct PrintedText {
    QString text;
    double points;
};

// Every text of an SVG file QSvgGenerator wrote, at its printed size: its font-size (inherited
// from the groups around it) through the groups' transforms, the view box onto the width given in
// millimetres.
std::vector<PrintedText> svgTexts(const QByteArray& svg);

// The content of a PDF file's streams, uncompressed; those that are not Flate streams are left out.
std::vector<QByteArray> pdfStreams(const QByteArray& pdf);

// Pixels in the image whose colour equals `color` (within a small tolerance), inside rect.
int countColor(const QImage& image, const QColor& color, const QRect& rect = {}, int tolerance = 40);

}  // namespace velquin::test
