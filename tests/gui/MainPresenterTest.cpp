// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's decisions, made by the presenter against a fake view and the tests' fake dialogs: no
// widget is involved.
#include "TestSupport.h"

#include "app/WindowDialogs.h"
#include "cli/PathText.h"
#include "presenter/MainPresenter.h"
#include "session/KeptFigures.h"
#include "session/ProjectFile.h"
#include "widgets/RecentStore.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <variant>

using namespace velquin;
using namespace velquin::test;

namespace {

// A view that remembers what it was told to show.
class FakeView : public MainView {
public:
    MainFields fields;  // the texts typed
    QString status;
    QString progress;  // what the progress shown says; empty while none is shown
    QString swatch;
    // Each figure shown, in order: the pattern's (with or without data) or a series', and its view.
    struct Shown {
        bool series = false;
        bool hasPattern = false;
        ShownView view = ShownView::Fresh;
    };
    std::vector<Shown> shown;
    std::vector<double> scales;  // every scale a figure was shown at, in order
    bool dialogOpen = false;
    QStringList recent;

    QString fieldText(std::string MainFields::*field) const override { return QString::fromStdString(fields.*field); }
    void setFieldText(std::string MainFields::*field, const QString& text) override
    {
        fields.*field = text.toStdString();
    }
    void showSwatch(const QString& color) override { swatch = color; }
    QString statusMessage() const override { return status; }
    void showStatus(const QString& message) override { status = message; }
    void showProgress(const QString& what, std::size_t, std::size_t) override { progress = what; }
    void hideProgress() override { progress.clear(); }
    std::vector<std::string> showFigure(FigureModel model, ShownView view) override
    {
        shown.push_back({false, model.has_pattern, view});
        return {};
    }
    void showFigure(SeriesFigureModel, ShownView view) override { shown.push_back({true, false, view}); }
    Result<void> writeShownFigure(const QString& path, int) override
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return Error::plain(Error::Kind::File, "cannot be written");
        return {};
    }
    QString fontStandIn(const std::string&) const override { return {}; }
    FigureModel laidOut(FigureModel model) const override { return model; }
    void setFigureScale(double scale) override { scales.push_back(scale); }
    double screenPixelsPerInch() const override { return 96; }
    bool mayReplaceFigureNow() const override { return !dialogOpen; }
    void showSettingsInToolWindows() override {}
    void noteRecent(RecentKind, const QString& path) override { recent << path; }
    void showProjectTitle(const QString& name, bool modified) override
    {
        projectTitle = name;
        projectModified = modified;
    }
    QString projectTitle;
    bool projectModified = false;
};

class MainPresenterTest : public ::testing::Test {
protected:
    void SetUp() override { presenter.start(1536, 864); }
    // Notices delivered and the clock moved on until the follower has reported what it saw.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            deliverNotices();
            clock.advance(kSettleMs);
            presenter.follower()->catchUp();
            ASSERT_TRUE(seriesFinished(presenter));
        }
    }

    QTemporaryDir dir;
    TestClock clock;
    FakeView view;
    FakeDialogs dialogs;
    WindowDialogs asked{dialogs, nullptr};
    Session session;
    MainPresenter presenter{session, view, asked, clock};
};

TEST_F(MainPresenterTest, StartsWithTheEmptyPlotAndLoadsAChosenPatternAndFollowsIt)
{
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_FALSE(view.shown.back().hasPattern);
    EXPECT_EQ(view.swatch, QString::fromStdString(session.colors.color_code));

    const QString path = writeFile(dir, "p.txt", samplePattern(40));
    dialogs.openAnswers = {path};
    presenter.upload();
    ASSERT_EQ(view.shown.size(), 2u);
    EXPECT_TRUE(view.shown.back().hasPattern);
    EXPECT_EQ(view.shown.back().view, ShownView::Fresh);
    EXPECT_EQ(view.status, "p.txt: 40 points, 3 reflections");
    EXPECT_EQ(view.fieldText(&MainFields::filename), path);
    EXPECT_EQ(view.recent, QStringList{path});
    EXPECT_EQ(presenter.follower()->path(), path);

    // A file that cannot be read changes nothing, and the status bar says why.
    const QString bad = writeFile(dir, "bad.txt", "2Theta Yobs Ycalc\n10 abc 3\n");
    EXPECT_FALSE(presenter.loadFile(bad));
    EXPECT_EQ(view.shown.size(), 2u);
    EXPECT_TRUE(view.status.contains("line 2")) << view.status.toStdString();
    EXPECT_EQ(presenter.follower()->path(), path);
}

TEST_F(MainPresenterTest, ARewriteIsDrawnKeepingTheViewOnceNoDialogIsOpen)
{
    const QString path = writeFile(dir, "p.txt", samplePattern(40));
    ASSERT_TRUE(presenter.loadFile(path));
    const std::size_t before = view.shown.size();

    view.dialogOpen = true;
    writeFile(dir, "p.txt", samplePattern(60));
    settle();
    EXPECT_EQ(view.shown.size(), before);
    EXPECT_EQ(session.pattern().pointCount(), 40u);

    // The held-back reload looks again by itself once the dialog is gone; what the dialog's
    // command said as it closed stays beside the reload's message.
    view.dialogOpen = false;
    view.showStatus("Exported fig.png");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown.size() == before + 1; }, 20000));
    EXPECT_EQ(view.shown.back().view, ShownView::Kept);
    EXPECT_EQ(view.status, "Exported fig.png; p.txt: 60 points, 3 reflections");
}

TEST_F(MainPresenterTest, NoCommandWritesOverThePatternItDraws)
{
    const QString path = writeFile(dir, "p.txt", samplePattern(40));
    ASSERT_TRUE(presenter.loadFile(path));
    QFile::link(path, dir.filePath("link.csv"));
    // Export Data to the pattern itself, or to a link to it: refused before anything is asked.
    for (const QString& chosen : {path, dir.filePath("link.csv")}) {
        dialogs.saveAnswers = {chosen};
        dialogs.overwriteAnswers = {true};
        presenter.export_data();
        EXPECT_TRUE(view.status.startsWith("Data not exported: ")) << view.status.toStdString();
        EXPECT_TRUE(view.status.endsWith("is the pattern read; it is not written over")) << view.status.toStdString();
    }
    EXPECT_EQ(bytesOf(path), samplePattern(40));

    // A write-protected file is kept without asking whether to replace it.
    const QString kept = writeFile(dir, "kept.png", "OLD");
    QFile::setPermissions(kept, QFileDevice::ReadOwner);
    dialogs.saveAnswers = {kept};
    dialogs.overwriteAnswers = {true};
    presenter.save();
    EXPECT_TRUE(dialogs.overwriteAsked.isEmpty());
    EXPECT_EQ(view.status, "Not saved: " + kept + " is write-protected; it is not replaced");
    EXPECT_EQ(bytesOf(kept), "OLD");
}

TEST_F(MainPresenterTest, NewClearsTheFieldsButTheMaximumIntensityAndKeepsFollowingThePattern)
{
    const QString path = writeFile(dir, "p.txt", samplePattern(40));
    ASSERT_TRUE(presenter.loadFile(path));
    for (const MainFieldDescriptor& field : kMainFieldTable)
        view.fields.*field.member = "50";

    presenter.clear();
    EXPECT_FALSE(view.shown.back().hasPattern);
    EXPECT_EQ(view.fieldText(&MainFields::filename), "");
    EXPECT_EQ(view.fieldText(&MainFields::minAngle), "");
    EXPECT_EQ(view.fieldText(&MainFields::compound), "");
    EXPECT_EQ(view.fieldText(&MainFields::maxIntensity), "50");
    EXPECT_EQ(presenter.follower()->path(), path);

    // Replot shows the pattern again, as it is on disk now.
    writeFile(dir, "p.txt", samplePattern(60));
    presenter.replot_graph();
    EXPECT_TRUE(view.shown.back().hasPattern);
    EXPECT_EQ(session.pattern().pointCount(), 60u);
    EXPECT_EQ(view.status, "p.txt changed while it was not followed; read again");
}

TEST_F(MainPresenterTest, ExportRefusesWhatCannotBeWrittenWhileItsDialogStaysOpen)
{
    const QString path = writeFile(dir, "p.txt", samplePattern(40));
    ASSERT_TRUE(presenter.loadFile(path));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    dialogs.exportAnswers = {ExportChoice{"sub", "300"}, ExportChoice{"a.bmp", "300"},
                             ExportChoice{"missing/a.png", "300"}, ExportChoice{"a.png", "30x"},
                             ExportChoice{"a.png", "300"}};
    presenter.export_figure();

    const QString native = QDir::toNativeSeparators(dir.path());
    EXPECT_EQ(dialogs.exportRefusals,
              (QStringList{native + "/sub: is a folder, not a file",
                           native + "/a.bmp: unknown image type (use .png, .jpg, .tif, .pdf or .svg)",
                           native + "/missing/a.png: the folder " + native + "/missing does not exist",
                           "Resolution: '30x' is not a number"}));
    EXPECT_TRUE(QFile::exists(dir.filePath("a.png")));
    EXPECT_EQ(view.status, "Exported " + native + "/a.png");
}

TEST_F(MainPresenterTest, ASeriesFolderIsFollowedUntilNewLeavesIt)
{
    QTemporaryDir series;
    writeFile(series, "run_10.txt", samplePattern(40));
    writeFile(series, "run_20.txt", samplePattern(40));
    dialogs.folderAnswers = {series.path()};
    presenter.open_series_folder();
    ASSERT_TRUE(seriesFinished(presenter));
    ASSERT_TRUE(view.shown.back().series);
    EXPECT_EQ(view.status, "Series of 2 patterns");
    EXPECT_EQ(presenter.follower()->source().folder, series.path().toStdString());

    writeFile(series, "run_30.txt", samplePattern(40));
    settle();
    EXPECT_EQ(view.status, "Series of 3 patterns");
    EXPECT_EQ(view.shown.back().view, ShownView::Kept);

    // Its project opens it again as a followed series, drawn as it was.
    const std::size_t drawn = view.shown.size();
    presenter.chooseSeriesSetting("kind", "waterfall");  // the Plot menu's choice
    ASSERT_TRUE(seriesFinished(presenter));
    EXPECT_EQ(view.shown.size(), drawn + 1);
    dialogs.saveAnswers = {dir.filePath("series.velquin")};
    presenter.save_project_as();
    presenter.clear();
    EXPECT_FALSE(presenter.follower()->isFollowing());
    session.seriesSettings = {};
    ASSERT_TRUE(presenter.openProject(dir.filePath("series.velquin")));
    ASSERT_TRUE(seriesFinished(presenter));
    ASSERT_TRUE(view.shown.back().series);
    EXPECT_EQ(session.seriesSettings.kind, SeriesKind::Waterfall);
    EXPECT_EQ(presenter.follower()->source().folder, series.path().toStdString());
    EXPECT_EQ(view.status, "Project series.velquin opened; series of 3 patterns");
}

// The tool windows and the Plot menu change nothing themselves: each value goes through here, is
// in force at the next redraw, and one that cannot be used is said and changes nothing shown.
TEST_F(MainPresenterTest, ToolWindowsAndThePlotMenuSetThroughThePresenter)
{
    ASSERT_TRUE(presenter.loadFile(writeFile(dir, "p.txt", samplePattern(40))));
    const std::size_t drawn = view.shown.size();

    presenter.editSetting(&GraphSettings::font_size_axes, "20");
    presenter.chooseFont("Liberation Serif");
    presenter.namePhase(2, "Si");
    ASSERT_TRUE(presenter.redraw());
    EXPECT_EQ(view.shown.size(), drawn + 1);
    EXPECT_EQ(session.settings.font_size_axes.text(), "20");
    EXPECT_EQ(session.settings.initial_font, "Liberation Serif");
    EXPECT_EQ(session.settings.phase_names.at(2), "Si");
    presenter.namePhase(2, "");
    EXPECT_FALSE(session.settings.phase_names.contains(2));

    presenter.editSetting(&GraphSettings::size_x_length, "0");
    EXPECT_FALSE(presenter.redraw());
    EXPECT_EQ(view.shown.size(), drawn + 1);
    EXPECT_TRUE(view.status.contains("Plot Width x")) << view.status.toStdString();

    const std::string residual = session.colors.color_code_residual;
    EXPECT_FALSE(presenter.chooseColorOf(&PlotColors::color_code_residual, "#12345"));
    EXPECT_EQ(session.colors.color_code_residual, residual);
    EXPECT_TRUE(view.status.contains("#12345")) << view.status.toStdString();
    EXPECT_TRUE(presenter.chooseColorOf(&PlotColors::color_code_residual, "#123456"));
    EXPECT_EQ(session.colors.color_code_residual, "#123456");

    presenter.chooseSeriesSetting("scale", "everything");
    EXPECT_EQ(session.seriesSettings.scale, SeriesScale::EachPattern);
    EXPECT_TRUE(view.status.contains("everything")) << view.status.toStdString();
}

TEST_F(MainPresenterTest, AFollowedFolderRemovedAndMadeAgainIsFollowedAgain)
{
    const QString folder = dir.filePath("run");
    QDir(dir.path()).mkpath("run");
    writeFile(dir, "run/run_10.txt", samplePattern(40));
    writeFile(dir, "run/run_20.txt", samplePattern(40));
    dialogs.folderAnswers = {folder};
    presenter.open_series_folder();
    ASSERT_TRUE(seriesFinished(presenter));
    ASSERT_EQ(view.status, "Series of 2 patterns");

    ASSERT_TRUE(QDir(folder).removeRecursively());
    settle();
    QDir(dir.path()).mkpath("run");
    for (const char* name : {"run/run_10.txt", "run/run_20.txt", "run/run_30.txt"})
        writeFile(dir, name, samplePattern(40));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return view.status == "Series of 3 patterns";
        },
        20000))
        << view.status.toStdString();
    EXPECT_TRUE(presenter.follower()->isFollowing());
}

// The presenter with a series worker whose drawings wait at a gate the test opens: a drawing
// can be caught under way, whatever the machine's speed.
class SeriesReadingTest : public ::testing::Test {
protected:
    void SetUp() override { presenter.start(1536, 864); }
    // Holds each drawing until open() (or until it is asked to stop, unless it ignores that);
    // counts it as seven files of which three are read meanwhile.
    Result<SeriesDrawing> gated(const SeriesRequest& request, SeriesProgress& progress, unsigned threads)
    {
        ++asked_;
        progress.total = 7;
        progress.done = 3;
        const bool heedsStop = !ignoreStop_;
        while (!open_ && !(heedsStop && progress.stop))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++drawn_;
        // One that ignores being stopped draws to the end, as one that ended just then would.
        SeriesProgress own;
        return drawSeries(request, heedsStop ? progress : own, threads);
    }
    QString folderOf(int patterns)
    {
        auto& folder = folders_.emplace_back(std::make_unique<QTemporaryDir>());
        for (int i = 0; i < patterns; ++i)
            writeFile(*folder, QStringLiteral("run_%1.txt").arg(i * 10), samplePattern(40));
        return folder->path();
    }
    std::size_t seriesShown() const
    {
        return std::size_t(std::count_if(view.shown.begin(), view.shown.end(), [](const auto& s) { return s.series; }));
    }

    std::atomic<bool> open_{false};
    std::atomic<bool> ignoreStop_{false};
    std::atomic<int> drawn_{0};
    std::atomic<int> asked_{0};
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
    QTemporaryDir dir;
    TestClock clock;
    FakeView view;
    FakeDialogs dialogs;
    WindowDialogs asked{dialogs, nullptr};
    Session session;
    MainPresenter presenter{session,
                            view,
                            asked,
                            clock,
                            nullptr,
                            [this](const SeriesRequest& r, SeriesProgress& p, unsigned t) { return gated(r, p, t); }};
};

TEST_F(SeriesReadingTest, ASupersededReadingIsNeverShown)
{
    const QString first = folderOf(3), second = folderOf(2);
    // The first drawing ends after the second was asked for: its figure is dropped.
    ignoreStop_ = true;
    ASSERT_TRUE(presenter.openSeriesFolder(first));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked_ == 1; }, 20000));
    ASSERT_TRUE(presenter.openSeriesFolder(second));
    open_ = true;
    ASSERT_TRUE(seriesFinished(presenter));
    QTest::qWait(100);
    EXPECT_EQ(drawn_, 2);
    EXPECT_EQ(seriesShown(), 1u);
    EXPECT_EQ(view.status, "Series of 2 patterns");
    EXPECT_EQ(session.seriesSource().folder, second.toStdString());
    EXPECT_EQ(presenter.follower()->source().folder, second.toStdString());

    // A change of the followed folder while it is drawn again for Replot: the drawing starts
    // again from the files as they are after the change, and is shown as Replot asked (a fresh view).
    open_ = false;
    ignoreStop_ = false;
    presenter.replot();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked_ == 3; }, 20000));
    writeFile(*folders_.back(), "run_30.txt", samplePattern(40));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            deliverNotices();
            clock.advance(kSettleMs);
            presenter.follower()->catchUp();
            return asked_ == 4;
        },
        20000));
    open_ = true;
    ASSERT_TRUE(seriesFinished(presenter));
    EXPECT_EQ(seriesShown(), 2u);
    EXPECT_EQ(view.shown.back().view, ShownView::Fresh);
    EXPECT_EQ(view.status, "Series of 3 patterns");
}

TEST_F(SeriesReadingTest, NewDuringAReadingLeavesTheEmptyPlot)
{
    ASSERT_TRUE(presenter.openSeriesFolder(folderOf(3)));
    presenter.clear();
    const std::size_t shown = view.shown.size();
    EXPECT_FALSE(view.shown.back().series);
    EXPECT_FALSE(view.shown.back().hasPattern);
    open_ = true;
    ASSERT_TRUE(seriesFinished(presenter));
    QTest::qWait(100);
    EXPECT_EQ(view.shown.size(), shown);
    EXPECT_EQ(session.shown(), Session::Shown::EmptyPlot);
    EXPECT_FALSE(presenter.follower()->isFollowing());
}

TEST_F(SeriesReadingTest, LongReadingShowsItsProgressAndStopKeepsTheFigure)
{
    const QString pattern = writeFile(dir, "p.txt", samplePattern(40));
    ASSERT_TRUE(presenter.loadFile(pattern));
    const std::size_t shown = view.shown.size();
    const QString before = view.status;
    ASSERT_TRUE(presenter.openSeriesFolder(folderOf(3)));
    // Nothing shows for the first half second, and Escape is the window's own; then what the
    // worker read so far, and Escape stops it as Stop does.
    EXPECT_TRUE(view.progress.isEmpty());
    EXPECT_FALSE(presenter.escapePressed());
    EXPECT_TRUE(presenter.isDrawingSeries());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.progress.isEmpty(); }, 5000));
    EXPECT_EQ(view.progress, "Reading 3 of 7 patterns…");
    EXPECT_EQ(view.status, before);  // the figure's own message stays meanwhile

    EXPECT_TRUE(presenter.escapePressed());
    EXPECT_TRUE(view.progress.isEmpty());
    EXPECT_EQ(view.status, "Reading stopped; the figure is as it was");
    EXPECT_FALSE(presenter.isDrawingSeries());
    EXPECT_FALSE(presenter.escapePressed());
    open_ = true;
    QTest::qWait(200);
    EXPECT_EQ(view.shown.size(), shown);
    EXPECT_EQ(session.shown(), Session::Shown::PatternPlot);
    EXPECT_EQ(presenter.follower()->path(), pattern);

    // Save Plot while a series is read writes it once it is drawn; stopped, it writes nothing.
    open_ = false;
    ASSERT_TRUE(presenter.openSeriesFolder(folders_.back()->path()));
    open_ = true;
    ASSERT_TRUE(seriesFinished(presenter));
    open_ = false;
    dialogs.saveAnswers = {dir.filePath("stopped.png"), dir.filePath("saved.png")};
    presenter.save();
    presenter.stopDrawingSeries();
    EXPECT_FALSE(QFile::exists(dir.filePath("stopped.png")));
    EXPECT_EQ(view.status, "Not saved: the figure was not drawn again");
    presenter.save();
    open_ = true;
    ASSERT_TRUE(seriesFinished(presenter));
    EXPECT_TRUE(QFile::exists(dir.filePath("saved.png")));
}

TEST_F(SeriesReadingTest, NothingTheWorkerUsesIsFreedUnderIt)
{
    // A project opened, a pattern loaded and the presenter itself deleted while drawings wait:
    // under ASan, a use of what went would fail here.
    const QString folder = folderOf(3);
    ASSERT_TRUE(presenter.openSeriesFolder(folder));
    const QString project =
        writeFile(dir, "fig.velquin",
                  QStringLiteral("[project]\nversion = 1\n[figure]\nseries_folder = %1\n").arg(folder).toUtf8());
    ASSERT_TRUE(presenter.openProject(project));
    ASSERT_TRUE(presenter.loadFile(writeFile(dir, "p.txt", samplePattern(40))));
    ASSERT_TRUE(presenter.openSeriesFolder(folder));
    {
        FakeView otherView;
        Session otherSession;
        MainPresenter other{otherSession,
                            otherView,
                            asked,
                            clock,
                            nullptr,
                            [this](const SeriesRequest& r, SeriesProgress& p, unsigned t) { return gated(r, p, t); }};
        ASSERT_TRUE(other.openSeriesFolder(folder));
        QTest::qWait(20);
    }
    open_ = true;
    ASSERT_TRUE(seriesFinished(presenter));
    EXPECT_EQ(view.status, "Series of 3 patterns");
}

}  // namespace

TEST_F(MainPresenterTest, AProjectKeepsTheFigureAndAMissingPatternIsAskedFor)
{
    const QString pattern = writeFile(dir, "p.txt", samplePattern(40));
    auto keptFigures = std::make_unique<KeptFigures>(dir.filePath("kept").toStdString());
    const KeptFigures& keptHere = *keptFigures;
    presenter.keepLastFigureIn(std::move(keptFigures));
    ASSERT_TRUE(presenter.loadFile(pattern));
    // The figure drawn is kept for the next run as it is drawn.
    auto kept = readProjectFile(keptHere.path());
    ASSERT_TRUE(kept) << kept.error().message();
    EXPECT_EQ(kept->source.pattern, pattern.toStdString());

    view.setFieldText(&MainFields::compound, "LaB$_6$");
    dialogs.saveAnswers = {dir.filePath("fig")};
    presenter.save_project_as();
    const QString project = dir.filePath("fig.velquin");
    ASSERT_TRUE(QFile::exists(project)) << view.status.toStdString();
    EXPECT_EQ(view.projectTitle, "fig.velquin");
    EXPECT_FALSE(view.projectModified);
    // A change drawn marks the title; saving clears the mark.
    view.setFieldText(&MainFields::minAngle, "20");
    presenter.replot();
    EXPECT_TRUE(view.projectModified);
    presenter.save_project();
    EXPECT_FALSE(view.projectModified);

    // Opened elsewhere after the pattern moved: the settings are in force, the user is asked
    // where the pattern is, and the figure is drawn from the file chosen.
    presenter.clear();
    EXPECT_EQ(view.projectTitle, "");
    const QString moved = dir.filePath("moved.txt");
    ASSERT_TRUE(QFile::rename(pattern, moved));
    dialogs.openAnswers = {moved};
    ASSERT_TRUE(presenter.loadFile(project));
    EXPECT_EQ(dialogs.titles.back(), "Find p.txt");
    EXPECT_TRUE(view.status.contains("its pattern " + QDir::toNativeSeparators(pattern) + " is missing"))
        << view.status.toStdString();
    EXPECT_EQ(view.fieldText(&MainFields::compound), "LaB$_6$");
    EXPECT_EQ(view.fieldText(&MainFields::minAngle), "20");
    EXPECT_TRUE(view.shown.back().hasPattern);
    EXPECT_EQ(session.patternPath(), moved.toStdString());
    EXPECT_EQ(view.projectTitle, "fig.velquin");
    EXPECT_TRUE(view.projectModified);  // it now draws another file than it names

    // A project of a newer version is refused, and nothing changes.
    const QString newer = writeFile(dir, "newer.velquin", "[project]\nversion = 9\n");
    const std::size_t shown = view.shown.size();
    EXPECT_FALSE(presenter.openProject(newer));
    EXPECT_TRUE(view.status.startsWith("Project not opened: newer.velquin, line 2: this project is of version 9"))
        << view.status.toStdString();
    EXPECT_EQ(view.shown.size(), shown);
}

TEST_F(MainPresenterTest, AFigureIsShownAsLargeAsTheWindowAllowsOrAtTheScreensSize)
{
    // The default figure is the room the window has for a figure: shown as it is.
    ASSERT_FALSE(view.scales.empty());
    EXPECT_DOUBLE_EQ(view.scales.back(), 1.0);
    ASSERT_TRUE(presenter.loadFile(writeFile(dir, "p.txt", samplePattern(40))));
    EXPECT_DOUBLE_EQ(view.scales.back(), 1.0);

    // A column's figure, 348 x 255 pixels, fills the 1000 x 600 room in its tighter direction.
    ASSERT_TRUE(presenter.applyPreset("iucr-single"));
    EXPECT_DOUBLE_EQ(view.scales.back(), 600.0 / 255);
    // At the screen's size: its 96 pixels an inch for the figure's 100.
    presenter.setFigureView(FigureView::ActualSize);
    EXPECT_DOUBLE_EQ(view.scales.back(), 0.96);
    ASSERT_TRUE(presenter.redraw());
    EXPECT_DOUBLE_EQ(view.scales.back(), 0.96);
    presenter.setFigureView(FigureView::FitToWindow);
    EXPECT_DOUBLE_EQ(view.scales.back(), 600.0 / 255);

    // A figure larger than the room is shown whole.
    session.settings.size_x.setText("20");
    session.settings.size_y.setText("6");
    ASSERT_TRUE(presenter.redraw());
    EXPECT_DOUBLE_EQ(view.scales.back(), 0.5);
}

// A figure kept for the next run opens as a new, untitled project: Save Project asks where, and
// the file dialogs start where its data is, never in the hidden data folder.
TEST_F(MainPresenterTest, TheLastFigureOpensUntitledAndAFailureToKeepItIsSaidOnce)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
    const QString pattern = writeFile(dir, "data/p.txt", samplePattern(40));
    {
        KeptFigures earlier(dir.filePath("kept").toStdString());
        ASSERT_TRUE(earlier.claim());
        Project project;
        project.source.pattern = pattern.toStdString();
        ASSERT_TRUE(earlier.keep(projectText(project, earlier.path())));
    }
    presenter.keepLastFigureIn(std::make_unique<KeptFigures>(dir.filePath("kept").toStdString()));
    const QString offered = presenter.offeredLastFigure();
    ASSERT_FALSE(offered.isEmpty());
    ASSERT_TRUE(presenter.openProject(offered));
    EXPECT_EQ(session.patternPath(), pattern.toStdString());
    EXPECT_EQ(view.projectTitle, "") << "untitled";
    EXPECT_FALSE(view.recent.contains(offered)) << "not a recent file of the user's";
    EXPECT_EQ(RecentStore::lastFolder(), dir.filePath("data"));
    dialogs.saveAnswers = {};  // cancelled
    presenter.save_project();
    EXPECT_EQ(dialogs.titles.back(), "Save Project As");

    // A data folder that cannot be made: said once, when the window starts, and never again.
    writeFile(dir, "home", "a file where the data folder would go");
    const QString folder = dir.filePath("home/velquin");
    presenter.keepLastFigureIn(std::make_unique<KeptFigures>(folder.toStdString()));
    EXPECT_EQ(view.status, "the last figure cannot be kept in " + folder + ": Not a directory");
    ASSERT_TRUE(presenter.loadFile(pattern));
    EXPECT_EQ(view.status, "p.txt: 40 points, 3 reflections");
}

// Names from older instruments are bytes that are not UTF-8: loaded under their own name, and
// every message shows the bytes by their value. A name of control characters does not reach the
// title bar or the status bar as such.
TEST_F(MainPresenterTest, FileNamesAreBytesAndAreShownVisibly)
{
    const std::string latin1 = dir.path().toStdString() + "/Probe_\xC4.txt";
    {
        // Written as bytes: the toolkit's files cannot name it.
        FILE* out = std::fopen(latin1.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string text = samplePattern(40).toStdString();
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    ASSERT_TRUE(presenter.loadFile(qtPath(latin1))) << view.status.toStdString();
    EXPECT_EQ(session.patternPath(), latin1);
    EXPECT_EQ(view.status, QString::fromUtf8("Probe_\u27E80xC4\u27E9.txt: 40 points, 3 reflections"));
    // As the file dialog lists it: the toolkit's own decoding, which lost the byte.
    EXPECT_EQ(chosenPath(QString::fromLocal8Bit(latin1.c_str())), latin1);

    const QString hostile = writeFile(dir, QString::fromUtf8("a\x1B[31mb.velquin"), "[project]\nversion = 1\n");
    ASSERT_TRUE(presenter.openProject(hostile));
    EXPECT_EQ(view.projectTitle, QString::fromUtf8("a\u27E8U+001B\u27E9[31mb.velquin"));
    EXPECT_FALSE(view.status.contains(QChar(0x1B))) << view.status.toStdString();
}

// A series whose every file fails says which and why, as velquin-render does.
TEST_F(MainPresenterTest, ASeriesWithoutADrawablePatternNamesItsFiles)
{
    QStringList files;
    for (int i = 1; i <= 7; ++i)
        files << writeFile(dir, QStringLiteral("bad%1.txt").arg(i), "2Theta Yobs Ycalc\n10 abc 3\n");
    presenter.openSeriesFiles(files);
    ASSERT_TRUE(seriesFinished(presenter));
    EXPECT_TRUE(view.status.contains("holds no pattern that could be drawn")) << view.status.toStdString();
    EXPECT_TRUE(view.status.contains("bad1.txt, line 2")) << view.status.toStdString();
    EXPECT_TRUE(view.status.contains("bad5.txt, line 2")) << view.status.toStdString();
    EXPECT_TRUE(view.status.contains("and 2 more (7 in all)")) << view.status.toStdString();
}
