#include "app/MainApplication.h"

#include "app/DialogProvider.h"
#include "app/GridPlacement.h"
#include "app/PatternFile.h"
#include "app/PatternWatcher.h"
#include "app/WindowGrid.h"
#include "app/WindowLook.h"
#include "plot/FigureBuilder.h"
#include "plot/FigureCanvas.h"
#include "plot/FigureExport.h"
#include "plot/NavigationToolbar.h"
#include "tools/EditColorsWindow.h"
#include "tools/EditGraphWindow.h"
#include "tools/Help.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstdio>

namespace velquin {

namespace {

const QString kButtonDark = QString::fromStdString(_from_rgb(118, 61, 76));
const QString kButtonBlue = QString::fromStdString(_from_rgb(122, 138, 161));

constexpr GridCell kFigureCell{2, 2, 5, 13};
constexpr GridCell kToolbarCell{18, 2, 4, 1};

// The desktop's keys for a standard command; `fallback` where the desktop has none (there is no
// Quit key in the Windows scheme, which the offscreen platform also uses).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QList<QKeySequence>{fallback} : keys;
}

}  // namespace

MainApplication::MainApplication(std::shared_ptr<DialogProvider> dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogProvider>())
{
    applyWindowLook(this);
    font_window = fontWindow();

    // The grid keeps its natural size at the top left; the window may be made smaller than it.
    // The status bar goes below it, at the bottom of the window.
    grid_ = makeWindowGrid(this);
    auto* outer = static_cast<QVBoxLayout*>(layout());
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    status_->setAutoFillBackground(true);
    status_->setPalette(QApplication::palette());
    outer->addWidget(status_);

    app = std::make_unique<FullScreenApp>(this);
    std::tie(screenheight, screenwidth) = app->screen_dim();
    settings = GraphSettings::forScreen(screenwidth, screenheight);

    buildMenus();
    outer->setMenuBar(menuBar_);
    buildFields();
    buildButtons();
    setAcceptDrops(true);

    create_empty_plot();
}

MainApplication::~MainApplication() = default;

void MainApplication::buildMenus()
{
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(tr("File"));
    file->addAction(tr("New"), this, &MainApplication::clear)
        ->setShortcuts(standardKeys(QKeySequence::New, Qt::CTRL | Qt::Key_N));
    file->addAction(tr("Open File"), this, &MainApplication::upload)
        ->setShortcuts(standardKeys(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    reloadAction_ = file->addAction(tr("Reload When File Changes"));
    reloadAction_->setCheckable(true);
    reloadAction_->setChecked(true);
    watcher_ = new PatternWatcher(this);
    connect(watcher_, &PatternWatcher::changed, this, &MainApplication::reloadChangedPattern);
    file->addSeparator();
    file->addAction(tr("Exit"), this, &MainApplication::close_program)
        ->setShortcuts(standardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    QMenu* edit = menuBar_->addMenu(tr("Edit"));
    edit->addAction(tr("Edit Graph"), this, &MainApplication::Edit_graph);
    edit->addAction(tr("Edit Colors"), this, &MainApplication::edit_color);
    QMenu* plot = menuBar_->addMenu(tr("Plot"));
    // No standard key means "draw again" on every desktop, so Replot names its own.
    plot->addAction(tr("Replot Graph"), this, &MainApplication::replot_graph)->setShortcut(Qt::CTRL | Qt::Key_R);
    QMenu* help = menuBar_->addMenu(tr("Help"));
    help->addAction(tr("Welcome"), this, &MainApplication::welcome);
    help->addAction(tr("Documentations"), this, &MainApplication::documentary);
    help->addSeparator();
    help->addAction(tr("About"), this, &MainApplication::about);
}

void MainApplication::buildFields()
{
    filename = std::make_unique<EntryItem>(grid_, tr("File name"),
                                           EntryItem::Options{.row = 1, .column = 3, .padx = 100, .columnspan = 3, .ipadx = 80});
    filename->create_EntryItem(10, 6, 30);

    struct Field {
        std::unique_ptr<EntryItem>& item;
        QString caption;
        int row;
        int ipadxLabel;
    };
    const Field fields[] = {
        {compound, tr("Compound name"), 3, 20},    {minAngle, tr("Minimum Angle / deg"), 4, 8},
        {maxAngle, tr("Maximum Angle / deg"), 5, 8}, {minIntensity, tr("Minimum Intensity"), 6, 16},
        {maxIntensity, tr("Maximum Intensity"), 7, 16},
    };
    for (const Field& f : fields) {
        f.item = std::make_unique<EntryItem>(grid_, f.caption, EntryItem::Options{.row = f.row, .column = 1});
        f.item->create_EntryItem(10, 6, f.ipadxLabel);
    }
}

void MainApplication::buildButtons()
{
    QWidget* host = grid_->parentWidget();
    color_entry = makeEntry(host, 20);
    color_entry->setEnabled(false);
    setSwatchColor(color_entry, QString::fromStdString(colors.color_code));

    btn_upload = makeButton(host, tr("Upload"), kButtonDark, QStringLiteral("white"), true);
    btn_color = makeButton(host, tr("Select color"), {}, {}, true);
    btn_replot = makeButton(host, tr("Replot"), kButtonDark, QStringLiteral("white"), true);
    btn_save = makeButton(host, tr("Save Plot"), kButtonBlue, {}, true);

    placeOnGrid(grid_, btn_upload, {.row = 2, .column = 0, .columnspan = 2, .padx = 10, .pady = 10, .ipadx = 140});
    placeOnGrid(grid_, btn_color, {.row = 8, .column = 0, .padx = 10, .pady = 10, .ipadx = 33});
    placeOnGrid(grid_, color_entry, {.row = 8, .column = 1, .padx = 10});
    placeOnGrid(grid_, btn_replot, {.row = 9, .column = 0, .padx = 10, .ipadx = 43});
    placeOnGrid(grid_, btn_save, {.row = 9, .column = 1, .padx = 10, .pady = 5, .ipadx = 45});

    connect(btn_upload, &QPushButton::clicked, this, &MainApplication::upload);
    connect(btn_color, &QPushButton::clicked, this, &MainApplication::choose_color);
    connect(btn_replot, &QPushButton::clicked, this, &MainApplication::replot_graph);
    connect(btn_save, &QPushButton::clicked, this, &MainApplication::save);
    // Save Plot has no menu entry to carry its key.
    new QShortcut(QKeySequence::Save, this, this, &MainApplication::save);
}

void MainApplication::report(const QString& message)
{
    status_->showMessage(message);
    std::fprintf(stderr, "velquin: %s\n", message.toLocal8Bit().constData());
}

RangeFields MainApplication::rangeFields() const
{
    return {compound->get_name().toStdString(), minAngle->get_name().toStdString(), maxAngle->get_name().toStdString(),
            minIntensity->get_name().toStdString(), maxIntensity->get_name().toStdString()};
}

bool MainApplication::showFigure(Checked<FigureModel> checked)
{
    if (const auto* error = std::get_if<InputError>(&checked)) {
        report(tr("Nothing drawn: %1").arg(QString::fromStdString(error->message())));
        return false;
    }
    FigureModel& model = std::get<FigureModel>(checked);
    QWidget* host = grid_->parentWidget();

    auto* canvas = new FigureCanvas(host);
    buildFigure(std::move(model), *canvas);
    canvas->replot();

    auto* frame = new QFrame(host);
    frame->setAutoFillBackground(true);
    frame->setPalette(QApplication::palette());
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new NavigationToolbar(canvas, frame);
    frameLayout->addWidget(toolbar);
    connect(toolbar, &NavigationToolbar::saveRequested, this, &MainApplication::saveShownView);

    // The new canvas and toolbar take the place of the old ones, which are released.
    if (canvas_) {
        removeFromGrid(grid_, canvas_);
        delete canvas_->parentWidget();
    }
    if (toolbar_frame) {
        removeFromGrid(grid_, toolbar_frame);
        delete toolbar_frame->parentWidget();
    }
    canvas_ = canvas;
    toolbar_frame = frame;
    toolbar_ = toolbar;
    placeOnGrid(grid_, canvas_, kFigureCell);
    placeOnGrid(grid_, toolbar_frame, kToolbarCell);
    status_->clearMessage();
    return true;
}

bool MainApplication::create_empty_plot()
{
    const bool shown = showFigure(buildEmptyFigure(settings));
    if (shown)
        patternShown_ = false;
    return shown;
}

bool MainApplication::redraw()
{
    return pattern.residual.empty() ? create_empty_plot() : plot_fendrel();
}

bool MainApplication::plot_fendrel()
{
    const bool shown = showFigure(buildPatternFigure(pattern, settings, colors, rangeFields()));
    if (shown)
        patternShown_ = true;
    return shown;
}

void MainApplication::clear()
{
    for (auto* item : {filename.get(), compound.get(), minAngle.get(), maxAngle.get(), minIntensity.get()})
        item->set_name(QString());
    create_empty_plot();
}

void MainApplication::close_program()
{
    qApp->closeAllWindows();
    qApp->quit();
}

void _quit()
{
    qApp->closeAllWindows();
    qApp->quit();
}

void MainApplication::closeEvent(QCloseEvent* event)
{
    event->accept();
    _quit();
}

void MainApplication::choose_color()
{
    const auto chosen = dialogs_->chooseColor(this, tr("Choose color"));
    // A cancelled chooser keeps the colour the swatch shows.
    if (!chosen)
        return;
    colors.color_code = chosen->toStdString();
    setSwatchColor(color_entry, *chosen);
}

void MainApplication::upload()
{
    file_name = dialogs_->openFileName(this, tr("Open File"), tr("Text file (*.txt);;All files (*)"));
    if (file_name.isEmpty())
        return;
    get_data();
}

void MainApplication::get_data()
{
    loadFile(file_name);
}

bool MainApplication::loadFile(const QString& path)
{
    // The whole file is parsed before anything changes, so a bad file leaves the loaded
    // pattern, the File name field and the figure as they were.
    auto loaded = readPatternFile(path);
    if (auto* message = std::get_if<QString>(&loaded)) {
        report(*message);
        return false;
    }
    pattern = std::move(std::get<PatternData>(loaded));
    file_name = path;
    filename->set_name(path);
    watcher_->watch(path);
    if (plot_fendrel())
        status_->showMessage(tr("%1: %2 points, %3 reflections")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(pattern.pointCount())
                                 .arg(pattern.reflections.size()));
    return true;
}

void MainApplication::reloadChangedPattern(const QString& path)
{
    // A file caught half-written fails to parse in loadFile and changes nothing; the next
    // change signal loads it.
    if (reloadAction_->isChecked() && patternShown_)
        loadFile(path);
}

void MainApplication::replot_graph()
{
    if (pattern.residual.size() > 1)
        plot_fendrel();
}

QString MainApplication::askImagePath()
{
    return dialogs_->saveFileName(
        this, tr("Save file"), tr("PNG Files (*.png);;JPEG Files (*.jpg);;PDF Files (*.pdf);;SVG Files (*.svg)"));
}

bool MainApplication::writeImage(FigureCanvas& canvas, const QString& chosen)
{
    const QString path = imagePathWithExtension(chosen);
    QString error;
    if (!exportFigure(canvas, path, &error)) {
        report(tr("Not saved: %1").arg(error));
        return false;
    }
    status_->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void MainApplication::save()
{
    const QString chosen = askImagePath();
    if (chosen.isEmpty())
        return;
    // The saved figure is drawn afresh and shown, so the file holds what the screen shows.
    if (plot_fendrel())
        writeImage(*canvas_, chosen);
}

void MainApplication::saveShownView(FigureCanvas* canvas)
{
    const QString chosen = askImagePath();
    if (!chosen.isEmpty())
        writeImage(*canvas, chosen);
}

void MainApplication::Edit_graph()
{
    if (Top) {
        Top->raise();
        Top->activateWindow();
        return;
    }
    Top = new EditGraphWindow(this);
    Top->show();
}

void MainApplication::edit_color()
{
    if (TopColor) {
        TopColor->raise();
        TopColor->activateWindow();
        return;
    }
    TopColor = new EditColorsWindow(this);
    TopColor->show();
}

void MainApplication::welcome()
{
    Help(this).welcome();
}

void MainApplication::documentary()
{
    Help(this).documentary();
}

void MainApplication::about()
{
    Help help(this);
    help.screen_help->resize(700, 450);
    help.about();
}

void MainApplication::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().size() == 1 &&
        event->mimeData()->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void MainApplication::dropEvent(QDropEvent* event)
{
    const QString path = event->mimeData()->urls().front().toLocalFile();
    event->acceptProposedAction();
    file_name = path;
    get_data();
}

}  // namespace velquin
