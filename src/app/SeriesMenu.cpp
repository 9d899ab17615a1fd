// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/SeriesMenu.h"

#include "series/ColorMap.h"
#include "series/SeriesSettingTable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>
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
    addChoices(plot, "kind", {tr("Series as Map"), tr("Series as Waterfall")});
    plot->addSeparator();
    QMenu* colors = plot->addMenu(caption("colormap"));
    QStringList maps;
    for (std::string_view name : ColorMap::names())
        maps << QString::fromUtf8(name.data(), qsizetype(name.size()));
    addChoices(colors, "colormap", maps);
    QMenu* shows = plot->addMenu(caption("value"));
    addChoices(shows, "value", {tr("Observed Intensity"), tr("Calculated Intensity"), tr("Difference")});
    QMenu* scale = plot->addMenu(caption("scale"));
    addChoices(scale, "scale", {tr("Each Pattern's Highest Point"), tr("The Whole Series' Highest Point")});
    QMenu* intensity = plot->addMenu(caption("intensity"));
    addChoices(intensity, "intensity", {tr("In Proportion"), tr("Square Root (Weak Peaks Show)")});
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
void SeriesMenu::addChoices(QMenu* menu, std::string_view key, const QStringList& captions)
{
    const SeriesSettingDescriptor& row = describeSeriesSetting(key);
    const std::vector<std::string> words = row.words();
    Q_ASSERT(std::size_t(captions.size()) == words.size());
    auto* group = new QActionGroup(menu);
    for (std::size_t i = 0; i < std::min(words.size(), std::size_t(captions.size())); ++i) {
        const std::string& word = words[i];
        QAction* entry = menu->addAction(captions[qsizetype(i)]);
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
