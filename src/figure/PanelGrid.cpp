// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/PanelGrid.h"

#include "base/Blanks.h"
#include "base/WholeFile.h"
#include "pattern/NumberParse.h"

#include <cstdint>

namespace velquin {

// A figure of panels is written with each panel's data, two files each, all together.
static_assert(kMaxFilesInBatch >= 1 + 2 * std::size_t(kMaxPanels));

namespace {

// The refusal for text that does not read as a grid at all. A well-formed grid with too many
// panels gets its own message in readPanelGrid, which names the count.
Error refusedGrid(const std::string& text)
{
    return Error::of(kPanelsName, text,
                     "must be ROWSxCOLUMNS, as 2x1 or 2x2, with at most " + std::to_string(kMaxPanels) + " panels");
}

}  // namespace

Result<PanelGrid> readPanelGrid(const std::string& text)
{
    const std::string_view given = trimBlanks(text);
    // Either case of the letter separates, and the first one found splits the text. Trimming
    // affects only what is parsed: a refusal quotes the text as it was given.
    const std::size_t by = given.find_first_of("xX");
    if (by == std::string_view::npos)
        return refusedGrid(text);
    const auto rows = parseInteger(given.substr(0, by));
    const auto columns = parseInteger(given.substr(by + 1));
    // Both factors must be at least 1 before they are multiplied, or two negative ones would pass
    // as a valid count.
    if (!rows || !columns || *rows < 1 || *columns < 1)
        return refusedGrid(text);
    // 3x9 makes 27 panels, one more than there are letters, and is refused here with its count.
    const std::int64_t panels = std::int64_t(*rows) * *columns;
    if (panels > kMaxPanels)
        return Error::of(kPanelsName, text,
                         "makes " + std::to_string(panels) + " panels; a figure holds at most " +
                             std::to_string(kMaxPanels));
    return PanelGrid{int(*rows), int(*columns)};
}

PanelCell cellOf(const PanelGrid& grid, int index)
{
    // In a grid of 2 rows and 3 columns, index 4 gives row 1, column 1. The grid needs at least
    // one column, as readPanelGrid ensures, because both operations divide by it.
    return {index / grid.columns, index % grid.columns};
}

char panelLetter(int index)
{
    // Gives a letter only for an index from 0 to kMaxPanels - 1; nothing here checks that.
    return char('a' + index);
}

std::string panelLabel(int index, PanelLabelStyle style)
{
    const char lower = panelLetter(index);
    const char upper = char('A' + index);
    switch (style) {
    case PanelLabelStyle::ParenLower: return std::string{'(', lower, ')'};
    case PanelLabelStyle::Lower: return std::string(1, lower);
    case PanelLabelStyle::Upper: return std::string(1, upper);
    case PanelLabelStyle::ParenUpper: return std::string{'(', upper, ')'};
    case PanelLabelStyle::None: break;
    }
    // Reached for the style None, which breaks out of the switch: an empty label.
    return {};
}

SheetSize sheetSize(const PanelGrid& grid, const FigureSettings& figure)
{
    // Only the height grows with the grid, since the columns share the width: 2x2 panels of an 800
    // by 600 figure make a sheet of 800 by 1200.
    return {figure.width_px, figure.height_px * grid.rows, figure.width_in, figure.height_in * grid.rows};
}

std::vector<CellBox> layOutCells(const PanelGrid& grid, const FigureSettings& figure)
{
    std::vector<CellBox> cells;
    cells.reserve(std::size_t(grid.cells()));
    for (int index = 0; index < grid.cells(); ++index) {
        const PanelCell at = cellOf(grid, index);
        // Each column from where the one before it ends; the last one ends at the figure's edge.
        const auto edge = [&](int column) { return int(std::int64_t(figure.width_px) * column / grid.columns); };
        // A width of 100 in 3 columns has its edges at 0, 33, 66 and 100, so the cells are 33, 33
        // and 34 wide. Taking widths as differences of shared edges leaves no gap or overlap.
        const int left = edge(at.column), right = edge(at.column + 1);
        // The printed width follows the cell's whole pixels rather than an equal share, so every
        // cell keeps the figure's pixels per inch.
        cells.push_back({left, at.row * figure.height_px, right - left, figure.height_px,
                         figure.width_in * (right - left) / figure.width_px, figure.height_in});
    }
    return cells;
}

FigureSettings cellSettings(FigureSettings panel, const CellBox& cell)
{
    panel.width_px = cell.width;
    panel.height_px = cell.height;
    panel.width_in = cell.widthInches;
    panel.height_in = cell.heightInches;
    return panel;
}

}  // namespace velquin
