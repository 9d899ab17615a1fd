// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/NamePlacement.h"

#include "figure/GraphSettings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace velquin {

namespace {

// A name's pixels keep this much more than half the gap from a mark's stroke: the stroke sits on a
// whole pixel, and antialiasing spreads both by one.
constexpr double kStrokeSpreadPixels = 1.0;

// Tests marks by their centre x, so half the mark's width is added to the box's reach instead of
// widening each mark. A mark or line exactly on the reach's edge counts as touching.
bool touchesMarks(const NameRequest& request, const PixelBox& box)
{
    const PixelBox reached = box.grownBy(request.gap / 2 + request.markWidth / 2 + kStrokeSpreadPixels);
    for (const DrawnRow& row : request.rows) {
        // y grows downwards here, so a row lies clear above when its bottom is less than the
        // reach's top. Rows other than the name's own are tested too, as a tall name can reach
        // into its neighbours.
        if (row.bottom < reached.top || row.top > reached.bottom())
            continue;
        for (double mark : row.marks)
            if (mark >= reached.left && mark <= reached.right())
                return true;
    }
    // Lines are compared by x alone, as if each ran the full height of the axes.
    return std::any_of(request.lines.begin(), request.lines.end(),
                       [&](double x) { return x >= reached.left && x <= reached.right(); });
}

// Only `box` is grown, so `clearance` is the whole distance asked for between two boxes, not half
// of it.
bool overlapsAny(const std::vector<PixelBox>& boxes, const PixelBox& box, double clearance)
{
    const PixelBox reached = box.grownBy(clearance);
    return std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& other) { return reached.overlaps(other); });
}

// The first right edge, from the axes' frame outwards, at which the name stands in the margin
// clear of its texts and the names already there, within the figure.
std::optional<PixelBox> marginBox(const NameRequest& request, TextSize size, double middle,
                                  const std::vector<PixelBox>& taken)
{
    const double top = middle - size.height / 2;
    const double start = request.axes.left - request.marginStart - request.gap;
    // Besides the start, the only right edges worth trying lie one gap left of a box in the name's
    // height band. With the axes at 100, a marginStart of 8 and a gap of 4, the start is 88; a
    // text whose left edge is at 60 adds 56.
    std::vector<double> rights{start};
    const auto blockers = [&](const std::vector<PixelBox>& boxes) {
        for (const PixelBox& box : boxes)
            if (box.top - request.gap < top + size.height && box.bottom() + request.gap > top)
                rights.push_back(box.left - request.gap);
    };
    blockers(request.marginTexts);
    blockers(taken);
    // Descending order makes the first fit the one nearest the axes, and lets the loop stop at the
    // figure's edge, since later boxes lie no further right.
    std::sort(rights.begin(), rights.end(), std::greater<>());
    for (double right : rights) {
        // A blocker's left edge can lie nearer the axes than the start allows.
        if (right > start)
            continue;
        const PixelBox box{right - size.width, top, size.width, size.height};
        if (box.left < request.figure.left)
            break;
        // Candidates stand a full gap from their blocker but need only half, so rounding does not
        // reject them.
        if (!overlapsAny(request.marginTexts, box, request.gap / 2) && !overlapsAny(taken, box, request.gap / 2))
            return box;
    }
    return std::nullopt;
}

// Gives "1", "1 and 2" or "1, 2 and 3".
std::string phaseList(const std::vector<int>& phases)
{
    std::string list;
    for (std::size_t i = 0; i < phases.size(); ++i)
        list += (i == 0 ? "" : i + 1 == phases.size() ? " and " : ", ") + std::to_string(phases[i]);
    return list;
}

}  // namespace

// Works greedily in the order of the names: each tries right of its row, left of it, then the
// margin, and keeps clear of the names placed before it. The result has one entry per name, in the
// same order, which movedNamesNote relies on to pair entries with phases.
std::vector<PlacedName> placeNames(const NameRequest& request)
{
    std::vector<PlacedName> placed;
    std::vector<PixelBox> taken;
    const PixelBox& axes = request.axes;
    for (const NameRequest::Name& name : request.names) {
        PlacedName result{NamePlace::Legend, {}};
        if (!name.placed || name.row >= request.rows.size()) {
            placed.push_back(result);
            continue;
        }
        const DrawnRow& row = request.rows[name.row];
        const double middle = (row.top + row.bottom) / 2;
        const TextSize size = name.size;
        // The marks need not be sorted. For an empty row both iterators are the end, so they are
        // dereferenced only after the empty() checks below.
        const auto [first, last] = std::minmax_element(row.marks.begin(), row.marks.end());
        // Must exceed the reach in touchesMarks, or a name would touch its own row's mark: with a
        // gap of 6 and marks 2 wide it starts 7 away against a reach of 5.
        const double beside = request.gap + request.markWidth / 2;
        // A row without a shown mark is free along its whole length.
        const double rightOfRow = row.marks.empty() ? axes.left + request.gap : *last + beside;
        const double leftOfRow = row.marks.empty() ? axes.right() - request.gap : *first - beside;
        const std::pair<NamePlace, double> ends[] = {{NamePlace::RightOfRow, rightOfRow},
                                                     {NamePlace::LeftOfRow, leftOfRow - size.width}};
        for (const auto& [place, left] : ends) {
            const PixelBox box{left, middle - size.height / 2, size.width, size.height};
            const bool inside = box.left >= axes.left + request.gap && box.right() <= axes.right() - request.gap;
            if (inside && !touchesMarks(request, box) && !overlapsAny(taken, box, request.gap / 2)) {
                result = {place, box};
                break;
            }
        }
        if (result.place == NamePlace::Legend)
            if (const auto box = marginBox(request, size, middle, taken))
                result = {NamePlace::Margin, *box};
        // A name left to the legend has an empty box and must not block later names.
        if (result.place != NamePlace::Legend)
            taken.push_back(result.box);
        placed.push_back(result);
    }
    return placed;
}

// Compares the centres of neighbouring rows only, in the order of the request. Centres 12 pixels
// apart with names 10 and 14 high are too close, as 12 is less than 14.
std::optional<std::string> closeNamedRowsNote(const NameRequest& request, bool automatic)
{
    // The tallest name of each row, none for an unnamed one.
    std::vector<double> nameHeight(request.rows.size(), 0.0);
    for (const NameRequest::Name& name : request.names)
        if (name.row < nameHeight.size())
            nameHeight[name.row] = std::max(nameHeight[name.row], name.size.height);
    double closest = std::numeric_limits<double>::infinity(), tallest = 0;
    for (std::size_t i = 1; i < request.rows.size(); ++i) {
        // Two names beside each other may run into each other; a name beside an unnamed row keeps
        // clear of its marks where it is placed.
        if (nameHeight[i - 1] == 0 || nameHeight[i] == 0)
            continue;
        const double tallerName = std::max(nameHeight[i - 1], nameHeight[i]);
        const DrawnRow& a = request.rows[i - 1];
        const DrawnRow& b = request.rows[i];
        const double apart = std::abs((a.top + a.bottom) / 2 - (b.top + b.bottom) / 2);
        if (apart < tallerName && apart < closest) {
            closest = apart;
            // The height reported belongs to the closest pair, not to the tallest name of all.
            tallest = tallerName;
        }
    }
    if (!std::isfinite(closest))
        return std::nullopt;
    const auto points = [](double pixels) {
        return plainDecimal(std::round(pixels * kPointsPerInch / kFigureDpi * 10) / 10);
    };
    return "the rows of reflection marks are " + points(closest) +
           " pt apart in print, closer than their names are high (" + points(tallest) + " pt)" +
           (automatic ? std::string() : "; a Row Pitch of auto (--row-pitch auto) spaces them for their names");
}

// Pairs phases[i] with placed[i]; names beside their rows are not mentioned.
std::optional<std::string> movedNamesNote(const std::vector<int>& phases, const std::vector<PlacedName>& placed)
{
    std::vector<int> margin, legend;
    for (std::size_t i = 0; i < placed.size() && i < phases.size(); ++i) {
        if (placed[i].place == NamePlace::Margin)
            margin.push_back(phases[i]);
        else if (placed[i].place == NamePlace::Legend)
            legend.push_back(phases[i]);
    }
    if (margin.empty() && legend.empty())
        return std::nullopt;
    const auto names = [](const std::vector<int>& moved) {
        return (moved.size() == 1 ? "the name of phase " : "the names of phases ") + phaseList(moved);
    };
    std::string note;
    if (!margin.empty())
        note = names(margin) + (margin.size() == 1 ? " is" : " are") + " written left of the axes";
    // After a margin clause the verb is left out: "the name of phase 2 is written left of the
    // axes, the name of phase 3 in the legend".
    if (!legend.empty())
        note += note.empty() ? names(legend) + (legend.size() == 1 ? " is" : " are") + " written in the legend"
                             : ", " + names(legend) + " in the legend";
    const bool several = margin.size() + legend.size() > 1;
    return note + (several ? ": no room beside their rows' marks" : ": no room beside its row's marks");
}

}  // namespace velquin
