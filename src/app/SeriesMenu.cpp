// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/SeriesMenu.h"

#include "series/ColorMap.h"
#include "series/SeriesSettingTable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velquin {

namespace {

QString caption(std::string_view key)
{
    return QObject::tr(describeSeriesSetting(key).caption);
}

}  // namespace

SeriesMenu::SeriesMenu(QMenu* plot, MainPresenter& presenter) : QObject(plot), presenter_(presenter)
{
    addChoices(plot, &SeriesSettings::kind,
               {{tr("Series as Map"), SeriesKind::Map}, {tr("Series as Waterfall"), SeriesKind::Waterfall}});
    plot->addSeparator();
    QMenu* colors = plot->addMenu(caption("colormap"));
    std::vector<std::pair<QString, std::string>> maps;
    for (std::string_view name : ColorMap::names())
        maps.emplace_back(QString::fromUtf8(name.data(), qsizetype(name.size())), std::string(name));
    addChoices(colors, &SeriesSettings::colorMap, maps);
    QMenu* shows = plot->addMenu(caption("value"));
    addChoices(shows, &SeriesSettings::value,
               {{tr("Observed Intensity"), SeriesValue::Observed},
                {tr("Calculated Intensity"), SeriesValue::Calculated},
                {tr("Difference"), SeriesValue::Difference}});
    QMenu* scale = plot->addMenu(caption("scale"));
    addChoices(scale, &SeriesSettings::scale,
               {{tr("Each Pattern's Highest Point"), SeriesScale::EachPattern},
                {tr("The Whole Series' Highest Point"), SeriesScale::Global}});
    QMenu* intensity = plot->addMenu(caption("intensity"));
    addChoices(intensity, &SeriesSettings::intensity,
               {{tr("In Proportion"), SeriesIntensity::Linear},
                {tr("Square Root (Weak Peaks Show)"), SeriesIntensity::SquareRoot}});
    plot->addSeparator();
    addToggle(plot, caption("calculated"), &SeriesSettings::calculated);
    plot->addAction(caption("step") + QStringLiteral("…"), &presenter, &MainPresenter::askWaterfallStep);
    plot->addSeparator();
    plot->addAction(caption("title") + QStringLiteral("…"), &presenter, &MainPresenter::askSeriesTitle);
    plot->addAction(tr("Series Labels File…"), &presenter, &MainPresenter::chooseSeriesLabelsFile);
    plot->addAction(tr("No Series Labels File"), &presenter, &MainPresenter::forgetSeriesLabelsFile);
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
        entry->setChecked(presenter_.session().seriesSettings.*setting == value);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, setting, value = value] {
            presenter_.session().seriesSettings.*setting = value;
            presenter_.seriesSettingChanged();
        });
    }
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

void SeriesMenu::addToggle(QMenu* menu, const QString& caption, bool SeriesSettings::*setting)
{
    QAction* entry = menu->addAction(caption);
    entry->setCheckable(true);
    entry->setChecked(presenter_.session().seriesSettings.*setting);
    connect(entry, &QAction::toggled, this, [this, setting](bool on) {
        presenter_.session().seriesSettings.*setting = on;
        presenter_.seriesSettingChanged();
    });
}

}  // namespace velquin
