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
    addChoices(plot, "kind", {{tr("Series as Map"), "map"}, {tr("Series as Waterfall"), "waterfall"}});
    plot->addSeparator();
    QMenu* colors = plot->addMenu(caption("colormap"));
    std::vector<std::pair<QString, std::string>> maps;
    for (std::string_view name : ColorMap::names())
        maps.emplace_back(QString::fromUtf8(name.data(), qsizetype(name.size())), std::string(name));
    addChoices(colors, "colormap", maps);
    QMenu* shows = plot->addMenu(caption("value"));
    addChoices(shows, "value",
               {{tr("Observed Intensity"), "observed"},
                {tr("Calculated Intensity"), "calculated"},
                {tr("Difference"), "difference"}});
    QMenu* scale = plot->addMenu(caption("scale"));
    addChoices(scale, "scale",
               {{tr("Each Pattern's Highest Point"), "pattern"}, {tr("The Whole Series' Highest Point"), "global"}});
    QMenu* intensity = plot->addMenu(caption("intensity"));
    addChoices(intensity, "intensity",
               {{tr("In Proportion"), "linear"}, {tr("Square Root (Weak Peaks Show)"), "sqrt"}});
    plot->addSeparator();
    addToggle(plot, "calculated");
    plot->addAction(caption("step") + QStringLiteral("…"), &presenter, &MainPresenter::askWaterfallStep);
    plot->addSeparator();
    plot->addAction(caption("title") + QStringLiteral("…"), &presenter, &MainPresenter::askSeriesTitle);
    plot->addAction(tr("Series Labels File…"), &presenter, &MainPresenter::chooseSeriesLabelsFile);
    plot->addAction(tr("No Series Labels File"), &presenter, &MainPresenter::forgetSeriesLabelsFile);
}

// The menu owns the group, as a Qt parent owns its children: the analyzer cannot see that.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void SeriesMenu::addChoices(QMenu* menu, std::string_view key,
                            const std::vector<std::pair<QString, std::string>>& choices)
{
    const SeriesSettingDescriptor& row = describeSeriesSetting(key);
    auto* group = new QActionGroup(menu);
    for (const auto& [caption, word] : choices) {
        QAction* entry = menu->addAction(caption);
        entry->setCheckable(true);
        entry->setChecked(row.show(presenter_.session().seriesSettings) == word);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this,
                [this, key, word = word] { presenter_.chooseSeriesSetting(key, word); });
    }
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

void SeriesMenu::addToggle(QMenu* menu, std::string_view key)
{
    const SeriesSettingDescriptor& row = describeSeriesSetting(key);
    QAction* entry = menu->addAction(caption(key));
    entry->setCheckable(true);
    entry->setChecked(row.show(presenter_.session().seriesSettings) == kSwitchOn);
    connect(entry, &QAction::toggled, this,
            [this, key](bool on) { presenter_.chooseSeriesSetting(key, on ? kSwitchOn : kSwitchOff); });
}

}  // namespace velquin
