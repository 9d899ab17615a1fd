// SPDX-License-Identifier: GPL-3.0-or-later

#include "presenter/MainPresenter.h"
#include "presenter/PresenterText.h"
#include "series/SeriesSettingTable.h"

namespace velquin {

void MainPresenter::chooseSeriesSetting(std::string_view key, const std::string& word)
{
    const SeriesSettingDescriptor& row = describeSeriesSetting(key);
    if (auto taken = row.take(session_.seriesSettings, word, row.caption); !taken) {
        report(messageOf(taken.error()));
        return;
    }
    seriesSettingChanged();
}

void MainPresenter::editSetting(LiveSetting GraphSettings::*setting, const std::string& text)
{
    (session_.settings.*setting).setText(text);
}

void MainPresenter::editColor(std::string PlotColors::*color, const std::string& text)
{
    session_.colors.*color = text;
}

void MainPresenter::chooseFont(const std::string& family)
{
    session_.settings.initial_font = family;
}

void MainPresenter::namePhase(int phase, const std::string& name)
{
    if (name.empty())
        session_.settings.phase_names.erase(phase);
    else
        session_.settings.phase_names[phase] = name;
}

bool MainPresenter::chooseColorOf(std::string PlotColors::*color, const std::string& text)
{
    if (auto stored = session_.setColor(color, text); !stored) {
        report(messageOf(stored.error()));
        return false;
    }
    return true;
}

}  // namespace velquin
