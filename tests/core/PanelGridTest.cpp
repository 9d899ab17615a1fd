// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/PanelGrid.h"
#include "figure/SettingTable.h"
#include "session/DataExport.h"
#include "session/InputChecks.h"

#include <gtest/gtest.h>

using namespace velquin;

// The limit applies to the product of the two numbers, not to either alone: 13x2 makes 26 and is
// accepted, 6x5 makes 30 and is refused.
TEST(PanelGrid, RowsByColumnsUpToTwentySixPanels)
{
    struct Case {
        const char* text;
        std::optional<PanelGrid> grid;
    };
    // The last two rows test overflow in two places. In the first, neither number fits an int; in
    // "2147483647x2" both do but their product does not, so a product wrapped to a small or
    // negative value must not slip under the limit.
    const Case cases[] = {
        {"2x1", PanelGrid{2, 1}},       {" 2X2\t", PanelGrid{2, 2}}, {"1x1", PanelGrid{1, 1}},
        {"26x1", PanelGrid{26, 1}},     {"1x26", PanelGrid{1, 26}},  {"13x2", PanelGrid{13, 2}},
        {"27x1", std::nullopt},         {"6x5", std::nullopt},       {"0x1", std::nullopt},
        {"1x0", std::nullopt},          {"-1x2", std::nullopt},      {"2", std::nullopt},
        {"2x", std::nullopt},           {"x2", std::nullopt},        {"2x1x1", std::nullopt},
        {"2.5x1", std::nullopt},        {"", std::nullopt},          {"99999999999x99999999999", std::nullopt},
        {"2147483647x2", std::nullopt},
    };
    for (const Case& c : cases) {
        auto read = readPanelGrid(c.text);
        // Has to stop the test on a mismatch, as the lines below read either the value or the
        // error, depending on which one the case expects.
        ASSERT_EQ(read.ok(), c.grid.has_value()) << c.text;
        if (c.grid) {
            EXPECT_EQ(*read, *c.grid) << c.text;
            continue;
        }
        EXPECT_STREQ(read.error().name->option, "--panels");
        // A refusal of any kind names the limit, also where the text is malformed, as in "2x".
        EXPECT_NE(read.error().message().find("26"), std::string::npos) << read.error().message();
    }
    // Beyond the letters, the count is said.
    EXPECT_NE(readPanelGrid("6x5").error().message().find("makes 30 panels; a figure holds at most 26"),
              std::string::npos);
}

TEST(PanelGrid, RowsAreFilledFirstAndLabelledInTheJournalsStyle)
{
    // Two rows of three columns: the row is the index divided by 3 and the column is the
    // remainder, so panel 3 starts the second row and panel 5 is its last.
    const PanelGrid grid{2, 3};
    EXPECT_EQ(cellOf(grid, 0), (PanelCell{0, 0}));
    EXPECT_EQ(cellOf(grid, 2), (PanelCell{0, 2}));
    EXPECT_EQ(cellOf(grid, 3), (PanelCell{1, 0}));
    EXPECT_EQ(cellOf(grid, 5), (PanelCell{1, 2}));

    struct Case {
        PanelLabelStyle style;
        const char* first;
        const char* last;
    };
    for (const Case& c : {Case{PanelLabelStyle::ParenLower, "(a)", "(z)"}, Case{PanelLabelStyle::Lower, "a", "z"},
                          Case{PanelLabelStyle::Upper, "A", "Z"}, Case{PanelLabelStyle::ParenUpper, "(A)", "(Z)"},
                          Case{PanelLabelStyle::None, "", ""}}) {
        EXPECT_EQ(panelLabel(0, c.style), c.first);
        // The last index is 25, which has to give z; raising kMaxPanels beyond 26 would leave
        // panels without a letter.
        EXPECT_EQ(panelLabel(kMaxPanels - 1, c.style), c.last);
    }
}

// The style is a row of the setting table: its words differ in case alone and are told apart.
TEST(PanelGrid, TheLabelStyleIsASettingWhoseWordsDifferInCase)
{
    // The position of a word is cast to the style, so kPanelLabelWords must keep the order of the
    // enumerators. The blanks put around each word show that they are trimmed.
    for (std::size_t i = 0; i < kPanelLabelWords.size(); ++i) {
        GraphSettings settings;
        settings.panel_labels.setText(" " + std::string(kPanelLabelWords[i]) + " ");
        auto checked = checkGraphSettings(settings, DrawingKind::PatternPlot);
        ASSERT_TRUE(checked) << kPanelLabelWords[i];
        EXPECT_EQ(checked->panel_labels, PanelLabelStyle(i)) << kPanelLabelWords[i];
    }
    GraphSettings settings;
    EXPECT_EQ(settings.panel_labels.text(), "(a)");
    // Case is ignored where it tells no two words apart: NONE is taken for none, while a and A
    // remain different styles.
    settings.panel_labels.setText("NONE");
    EXPECT_EQ(checkGraphSettings(settings, DrawingKind::PatternPlot)->panel_labels, PanelLabelStyle::None);
    settings.panel_labels.setText("(1)");
    auto refused = checkGraphSettings(settings, DrawingKind::PatternPlot);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Panel Labels: '(1)' is not one of (a), a, A, (A), none");
    // The empty plot reads it too: a figure of panels may start empty.
    EXPECT_FALSE(checkGraphSettings(settings, DrawingKind::EmptyPlot));
}

// Columns share the width in whole pixels to the last one; every row is the figure's height.
TEST(PanelGrid, CellsShareTheWidthAndEachRowIsTheFiguresHeight)
{
    FigureSettings figure;
    // An odd width cannot be halved evenly. The column edges fall at 0, 500 and 1001, so the
    // second column gets the spare pixel and no gap is left at the right. At 100 pixels to the
    // inch the widths are 5.0 and 5.01 inches.
    figure.width_px = 1001;
    figure.height_px = 300;
    figure.width_in = 10.01;
    figure.height_in = 3.0;
    const auto cells = layOutCells({2, 2}, figure);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].left, 0);
    EXPECT_EQ(cells[0].width, 500);
    EXPECT_EQ(cells[0].height, 300);
    EXPECT_DOUBLE_EQ(cells[0].widthInches, 5.0);
    EXPECT_DOUBLE_EQ(cells[0].heightInches, 3.0);
    EXPECT_EQ(cells[1].left, 500);
    EXPECT_EQ(cells[1].width, 501);
    EXPECT_DOUBLE_EQ(cells[1].widthInches, 5.01);
    // Cell 3 is the second row's right one, so it starts one full figure height down.
    EXPECT_EQ(cells[3].top, 300);
    EXPECT_EQ(cells[3].left + cells[3].width, figure.width_px);
    // Rows add height instead of sharing it: three rows of 300 pixels make 900, and 3 inches
    // become 9, with the width unchanged.
    const SheetSize sheet = sheetSize({3, 1}, figure);
    EXPECT_EQ(sheet.width, 1001);
    EXPECT_EQ(sheet.height, 900);
    EXPECT_DOUBLE_EQ(sheet.heightInches, 9.0);
    // One cell is the figure itself.
    EXPECT_EQ(layOutCells({1, 1}, figure).front(), (CellBox{0, 0, 1001, 300, 10.01, 3.0}));
    // The panel is drawn with the figure's settings but the size of its own cell, here the wider
    // second one.
    const FigureSettings panel = cellSettings(figure, cells[1]);
    EXPECT_EQ(panel.width_px, 501);
    EXPECT_EQ(panel.height_px, 300);
}

// The letter goes before the last extension, so fig.v2.txt keeps its inner dot, and a path without
// an extension gets .csv. The reflections path is derived from the panel's path, not the figure's,
// which keeps the letter in it and stops panels from sharing one file.
TEST(PanelGrid, EachPanelsDataIsNamedByItsLetter)
{
    EXPECT_EQ(panelDataPath("out/fig.csv", 'a'), "out/fig-a.csv");
    EXPECT_EQ(panelDataPath("out/fig", 'b'), "out/fig-b.csv");
    EXPECT_EQ(panelDataPath("fig.v2.txt", 'z'), "fig.v2-z.txt");
    EXPECT_EQ(reflectionsPathFor(panelDataPath("out/fig.csv", 'c')), "out/fig-c-reflections.csv");
}
