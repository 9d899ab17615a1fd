#include "app/SeriesMenu.h"

#include "series/ColorMap.h"
#include "widgets/DialogProvider.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QMenu>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velquin {

namespace {

constexpr const char* kLabelsFilter = QT_TR_NOOP("Text file (*.txt);;All files (*)");

}  // namespace

SeriesMenu::SeriesMenu(QMenu* plot, Session& session, DialogProvider& dialogs, QWidget* parent, Hooks hooks)
    : QObject(plot), session_(session), dialogs_(dialogs), parent_(parent), hooks_(std::move(hooks))
{
    addChoices(plot, &SeriesSettings::kind,
               {{tr("Series as Map"), SeriesKind::Map}, {tr("Series as Waterfall"), SeriesKind::Waterfall}});
    plot->addSeparator();
    QMenu* colors = plot->addMenu(tr("Series Colour Map"));
    std::vector<std::pair<QString, std::string>> maps;
    for (std::string_view name : ColorMap::names())
        maps.emplace_back(QString::fromUtf8(name.data(), qsizetype(name.size())), std::string(name));
    addChoices(colors, &SeriesSettings::colorMap, maps);
    QMenu* shows = plot->addMenu(tr("Series Colour Shows"));
    addChoices(shows, &SeriesSettings::value,
               {{tr("Observed Intensity"), SeriesValue::Observed},
                {tr("Calculated Intensity"), SeriesValue::Calculated},
                {tr("Difference"), SeriesValue::Difference}});
    QMenu* scale = plot->addMenu(tr("Series Colour Scale"));
    addChoices(scale, &SeriesSettings::scale,
               {{tr("Each Pattern's Highest Point"), SeriesScale::EachPattern},
                {tr("The Whole Series' Highest Point"), SeriesScale::Global}});
    QMenu* intensity = plot->addMenu(tr("Series Colour Intensity"));
    addChoices(intensity, &SeriesSettings::intensity,
               {{tr("In Proportion"), SeriesIntensity::Linear},
                {tr("Square Root (Weak Peaks Show)"), SeriesIntensity::SquareRoot}});
    plot->addSeparator();
    addToggle(plot, tr("Waterfall with Calculated Curves"), &SeriesSettings::calculated);
    plot->addAction(tr("Waterfall Step…"), this, &SeriesMenu::askStep);
    plot->addSeparator();
    plot->addAction(tr("Series Axis Title…"), this, &SeriesMenu::askTitle);
    plot->addAction(tr("Series Labels File…"), this, &SeriesMenu::chooseLabelsFile);
    plot->addAction(tr("No Series Labels File"), this, &SeriesMenu::forgetLabelsFile);
}

// The menu owns the group, as a Qt parent owns its children: the analyzer cannot see that.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
template <typename Value>
void SeriesMenu::addChoices(QMenu* menu, Value SeriesSettings::*setting,
                            const std::vector<std::pair<QString, Value>>& choices)
{
    auto* group = new QActionGroup(menu);
    for (const auto& [caption, value] : choices) {
        QAction* entry = menu->addAction(caption);
        entry->setCheckable(true);
        entry->setChecked(session_.seriesSettings.*setting == value);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, setting, value = value] {
            session_.seriesSettings.*setting = value;
            changed();
        });
    }
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

void SeriesMenu::addToggle(QMenu* menu, const QString& caption, bool SeriesSettings::*setting)
{
    QAction* entry = menu->addAction(caption);
    entry->setCheckable(true);
    entry->setChecked(session_.seriesSettings.*setting);
    connect(entry, &QAction::toggled, this, [this, setting](bool on) {
        session_.seriesSettings.*setting = on;
        changed();
    });
}

void SeriesMenu::askStep()
{
    const auto typed = dialogs_.askText(parent_, tr("Waterfall Step"), tr("Step between curves (%):"),
                                        QString::number(session_.seriesSettings.step));
    if (!typed)
        return;
    auto step = readWaterfallStep(typed->trimmed().toStdString(), "Waterfall Step");
    if (!step) {
        hooks_.report(QString::fromStdString(step.error().message()));
        return;
    }
    session_.seriesSettings.step = *step;
    changed();
}

void SeriesMenu::askTitle()
{
    const auto typed = dialogs_.askText(parent_, tr("Series Axis Title"), tr("Title ($math$ as in the compound name):"),
                                        QString::fromStdString(session_.seriesSettings.title));
    if (!typed)
        return;
    session_.seriesSettings.title = typed->toStdString();
    changed();
}

void SeriesMenu::chooseLabelsFile()
{
    const QString chosen = dialogs_.openFileName(parent_, tr("Series Labels File"), tr(kLabelsFilter));
    if (chosen.isEmpty())
        return;
    if (auto taken = session_.setSeriesLabels(QFile::encodeName(chosen).toStdString()); !taken) {
        hooks_.report(tr("Labels file not taken: %1").arg(QString::fromStdString(taken.error().message())));
        return;
    }
    changed();
}

void SeriesMenu::forgetLabelsFile()
{
    if (session_.seriesLabelsPath().empty())
        return;
    (void)session_.setSeriesLabels({});
    changed();
}

void SeriesMenu::changed()
{
    if (session_.drawsSeries(Session::Trigger::Replot))
        hooks_.redraw();
}

}  // namespace velquin
