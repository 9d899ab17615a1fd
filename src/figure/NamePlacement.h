// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/PixelBox.h"

#include <optional>
#include <string>
#include <vector>

namespace velquin {

// Where the phases' names go, in pixels of the figure as drawn. A name goes beside its row where
// the row has no marks: after its last mark shown, else before its first. Where neither end has
// room (its text touching a mark of any row, another name or the axes' frame), it goes into the
// margin left of the axes beside its row, clear of the tick labels and titles there, and failing
// that into the legend.

enum class NamePlace { RightOfRow, LeftOfRow, Margin, Legend };

// One row of marks as drawn: its pixel rows and the pixel columns of its shown marks.
struct DrawnRow {
    double top = 0;  // above `bottom`: pixel rows grow downwards
    double bottom = 0;
    std::vector<double> marks;
};

struct NameRequest {
    PixelBox axes;
    PixelBox figure;
    std::vector<DrawnRow> rows;         // every row, named or not
    std::vector<double> lines;          // columns of lines drawn across the whole axes (the magnified part's)
    std::vector<PixelBox> marginTexts;  // what the margins hold: tick labels, axis titles
    double gap = 0;                     // between a name and what it must keep clear of
    double markWidth = 0;               // of a mark's stroke
    double marginStart = 0;             // how far out of the axes' frame the margin's names start (its ticks)
    struct Name {
        std::size_t row;     // into `rows`
        TextSize size;       // the largest the text takes on any device
        bool placed = true;  // false: it is in the legend, and takes no place here
    };
    std::vector<Name> names;
};

struct PlacedName {
    NamePlace place = NamePlace::RightOfRow;
    PixelBox box;  // where it is drawn; empty in the legend
};

// Each name's place, in the order of the request's names: the earlier ones are placed first.
// A name the request keeps out (`placed` false) goes to the legend.
std::vector<PlacedName> placeNames(const NameRequest& request);

// What to say when two named rows next to each other are closer in print than the taller of
// their names: "the rows of reflection marks are 3.6 pt apart in print, closer than their
// names are high (8.1 pt)", with a hint at the automatic pitch unless it is in force (`automatic`).
std::optional<std::string> closeNamedRowsNote(const NameRequest& request, bool automatic);

// What to say about names not written beside their rows, by the phases of the names: "the name of
// phase 3 is written left of the axes: no room beside its row's marks"; nothing when every name is.
std::optional<std::string> movedNamesNote(const std::vector<int>& phases, const std::vector<PlacedName>& placed);

}  // namespace velquin
