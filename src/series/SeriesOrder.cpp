// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesOrder.h"

#include "base/LongList.h"
#include "base/ShownText.h"
#include "figure/DrawableRange.h"
#include "series/NaturalOrder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace velquin {

namespace {

std::string lineOf(const LabelsFile& labels, const LabelsLine& line)
{
    return labels.name + ", line " + std::to_string(line.line) + ": '" + shownText(line.file) + "'";
}

// A pattern while it is being placed: its file name is looked at by every comparison.
struct Placed {
    SeriesPattern pattern;
    std::string fileName;
};

// Gives each pattern the label of the line that names its path, else of the line that names its
// file name; notes the lines that name none.
Result<void> applyLabelsFile(std::vector<Placed>& placed, const LabelsFile& labels, std::vector<std::string>& unused)
{
    std::map<std::string_view, std::vector<std::size_t>> byPath;
    std::map<std::string_view, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        byPath[placed[i].pattern.path].push_back(i);
        byName[placed[i].fileName].push_back(i);
    }
    std::vector<bool> labelledByPath(placed.size(), false);
    std::vector<bool> used(labels.lines.size(), false);
    for (std::size_t l = 0; l < labels.lines.size(); ++l) {
        if (auto it = byPath.find(labels.lines[l].file); it != byPath.end()) {
            for (std::size_t i : it->second) {
                placed[i].pattern.label = labels.lines[l].label;
                labelledByPath[i] = true;
            }
            used[l] = true;
        }
    }
    for (std::size_t l = 0; l < labels.lines.size(); ++l) {
        const LabelsLine& line = labels.lines[l];
        auto it = byName.find(line.file);
        if (it == byName.end())
            continue;
        std::set<std::string_view> paths;
        for (std::size_t i : it->second) {
            if (labelledByPath[i])
                continue;
            placed[i].pattern.label = line.label;
            paths.insert(placed[i].pattern.path);
            used[l] = true;
        }
        if (paths.size() > 1)
            return Error::plain(Error::Kind::Input, lineOf(labels, line) + " is the name of " +
                                                        std::to_string(paths.size()) +
                                                        " patterns in different folders; name each by its path");
    }
    for (std::size_t l = 0; l < labels.lines.size(); ++l)
        if (!used[l])
            unused.push_back(lineOf(labels, labels.lines[l]) + " names none of the patterns");
    return {};
}

bool nameOrderLess(const Placed& a, const Placed& b)
{
    if (a.fileName != b.fileName)
        return naturalLess(a.fileName, b.fileName);
    return naturalLess(a.pattern.path, b.pattern.path);
}

// Labels that place patterns along an axis the figure can draw: each within the bounds a range
// field takes, and all together spanning enough to be drawn apart. Sorted by value already.
Result<void> checkLabelValues(const std::vector<Placed>& placed, const std::string& labelsName)
{
    const std::string whose = labelsName.empty() ? "The series' labels" : labelsName + ": the labels";
    for (const Placed& p : placed)
        if (std::abs(*p.pattern.label.value) > kLargestRangeEnd)
            return Error::plain(Error::Kind::Input, whose + " place " + p.fileName + " at " +
                                                        shownText(p.pattern.label.text) +
                                                        ", beyond what an axis can show (at most 1e+200 either way)");
    if (placed.size() > 1) {
        const AxisRange span{*placed.front().pattern.label.value, *placed.back().pattern.label.value};
        if (span.lower != span.upper && rangeFault(span) == RangeFault::TooNarrow)
            return Error::plain(Error::Kind::Input, whose + " from " + shownText(placed.front().pattern.label.text) +
                                                        " to " + shownText(placed.back().pattern.label.text) +
                                                        " span a range " + narrowerThanDrawable());
    }
    return {};
}

}  // namespace

Result<SeriesOrder> orderSeries(const std::vector<std::string>& paths, const LabelsFile& labels)
{
    std::vector<Placed> placed;
    placed.reserve(paths.size());
    for (const std::string& path : paths) {
        Placed& p = placed.emplace_back();
        p.pattern.path = path;
        p.pattern.label = labelFromFileName(path);
        p.fileName = std::filesystem::path(path).filename().string();
    }

    SeriesOrder order;
    if (auto applied = applyLabelsFile(placed, labels, order.unusedLabels); !applied)
        return applied.error();
    order.unusedLabels = firstOfList(order.unusedLabels);

    const bool allNumbers =
        std::all_of(placed.begin(), placed.end(), [](const Placed& p) { return p.pattern.label.value.has_value(); });
    order.sorting = allNumbers ? SeriesSorting::ByValue : SeriesSorting::ByName;
    if (allNumbers) {
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            const double valueA = *a.pattern.label.value;
            const double valueB = *b.pattern.label.value;
            return valueA != valueB ? valueA < valueB : nameOrderLess(a, b);
        });
    } else {
        std::stable_sort(placed.begin(), placed.end(), nameOrderLess);
    }

    if (allNumbers)
        if (auto drawable = checkLabelValues(placed, labels.name); !drawable)
            return drawable.error();

    order.patterns.reserve(placed.size());
    for (Placed& p : placed) {
        SeriesPattern& pattern = order.patterns.emplace_back(std::move(p.pattern));
        const auto place = static_cast<double>(order.patterns.size());
        if (allNumbers) {
            pattern.position = *pattern.label.value;
        } else {
            pattern.position = place;
            if (pattern.label.text.empty())
                pattern.label = {std::to_string(order.patterns.size()), place};
        }
    }
    return order;
}

}  // namespace velquin
