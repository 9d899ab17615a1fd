// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/FieldName.h"
#include "base/Result.h"
#include "figure/GraphSettings.h"

#include <string>
#include <vector>

namespace velquin {

// A figure of several panels: R rows of C columns, filled rows first. Each panel is drawn as a
// figure of its own in its cell; the figure's width is shared by the columns, and each row is
// the figure's height tall, so that a panel keeps the proportions and the text of a figure drawn
// alone. A grid of one cell is the figure drawn alone.
struct PanelGrid {
    int rows = 1;
    int columns = 1;
    int cells() const { return rows * columns; }
    bool operator==(const PanelGrid&) const = default;
};

// As many panels as there are letters to label them with.
inline constexpr int kMaxPanels = 26;

inline constexpr FieldName kPanelsName{"Panels", "panels", "--panels"};

// "2x1" (also "2X1", blanks around): rows, then columns, each at least 1, at most kMaxPanels
// cells in all; refused under `kPanelsName`.
Result<PanelGrid> readPanelGrid(const std::string& text);

// Where panel `index` (from 0) sits: rows are filled first.
struct PanelCell {
    int row = 0;
    int column = 0;
    bool operator==(const PanelCell&) const = default;
};
PanelCell cellOf(const PanelGrid& grid, int index);

// The label of panel `index` (from 0) in a style: "(a)", "b", "C", "(D)", or empty for none.
std::string panelLabel(int index, PanelLabelStyle style);

// The letter of panel `index` (from 0), for names of what is written per panel: "a", "b", …
char panelLetter(int index);

// A cell's place and size in the figure's pixels (top left at 0, 0), and its printed inches.
struct CellBox {
    int left = 0, top = 0, width = 0, height = 0;
    double widthInches = 0, heightInches = 0;
    bool operator==(const CellBox&) const = default;
};

// The cells of a figure whose checked settings are `figure`: the columns share its width in
// whole pixels (the first ones a pixel narrower where it does not divide), every row is its
// height. The settings a panel is drawn with are the figure's at its cell's size.
std::vector<CellBox> layOutCells(const PanelGrid& grid, const FigureSettings& figure);

// The whole figure's size in pixels and printed inches.
struct SheetSize {
    int width = 0, height = 0;
    double widthInches = 0, heightInches = 0;
};
SheetSize sheetSize(const PanelGrid& grid, const FigureSettings& figure);

// The figure's settings for a panel in `cell`: its size, the rest as given.
FigureSettings cellSettings(FigureSettings panel, const CellBox& cell);

}  // namespace velquin
