// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/CsvField.h"
#include "figure/XQuantity.h"
#include "pattern/PatternFile.h"
#include "session/DataExport.h"
#include "session/InputChecks.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

using namespace velquin;

namespace {

// Relative difference, for values known to more digits than a double holds.
double relative(double value, double expected)
{
    return std::abs(value - expected) / std::abs(expected);
}

GraphSettings settingsFor(const char* quantity, const char* wavelength)
{
    GraphSettings s;
    s.x_quantity.setText(quantity);
    s.wavelength.setText(wavelength);
    return s;
}

// Angle, observed and calculated columns, then reflection and phase on the first rows: the
// strongest peak at 30 degrees, a reflection at 30 degrees and one at 0, where d has no value.
constexpr std::string_view kPattern = "2Theta Yobs Ycalc\n"
                                      "0.0 5.0 5.0 30.0 1\n"
                                      "20.0 10.0 11.0 0.0 1\n"
                                      "30.0 100.0 98.0 44.0 2\n"
                                      "44.0 40.0 41.0\n"
                                      "60.0 20.0 19.0\n";

std::vector<std::vector<std::string>> csvRows(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& fields = rows.emplace_back();
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, ',');)
            fields.push_back(field);
    }
    return rows;
}

}  // namespace

// Reference values to 30 digits (2θ = 30° at 1.5406 Å: d = 2.976 Å, Q = 2.111 Å⁻¹).
TEST(XQuantity, QAndDOfKnownAnglesToTwelveDigits)
{
    struct Case {
        double twoTheta;
        double wavelength;
        double d;
        double q;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {30.0, 1.5406, 2.976210655961877205133308747, 2.11113594885941732198386159156},
        {11.3, 1.5405929, 7.82413196204313679952051874382, 0.80305206221737104452902591354},
        {60.0, 0.7, 0.7, 2 * pi / 0.7},                                                     // sin 30° = 1/2
        {90.0, 2.0, std::sqrt(2.0), 2 * pi / std::sqrt(2.0)},                               // sin 45° = 1/√2
        {179.999, 1.0, 0.500000000019038588737273400561, 12.5663706138806810297749092081},  // nearly backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoTheta);
        const XAxisQuantity d{XQuantity::D, c.wavelength}, q{XQuantity::Q, c.wavelength};
        EXPECT_LT(relative(d.fromAngle(c.twoTheta), c.d), 1e-12);
        EXPECT_LT(relative(q.fromAngle(c.twoTheta), c.q), 1e-12);
        // Back to the angle; near 180 degrees sin θ is too flat to give it back to these digits.
        if (c.twoTheta > 170)
            continue;
        EXPECT_LT(relative(d.toAngle(d.fromAngle(c.twoTheta)), c.twoTheta), 1e-9);
        EXPECT_LT(relative(q.toAngle(q.fromAngle(c.twoTheta)), c.twoTheta), 1e-9);
    }
    // Q and d of one angle are one number apart: Q d = 2π.
    const XAxisQuantity d{XQuantity::D, 1.5406}, q{XQuantity::Q, 1.5406};
    EXPECT_LT(relative(q.fromAngle(47.5) * d.fromAngle(47.5), 2 * pi), 1e-14);
    // 2θ passes as it is.
    EXPECT_EQ((XAxisQuantity{}.fromAngle(-3.5)), -3.5);
}

TEST(XQuantity, AnglesWithoutAValueAreNotANumber)
{
    const XAxisQuantity d{XQuantity::D, 1.5406}, q{XQuantity::Q, 1.5406};
    for (double angle : {180.0, 180.5, 360.0, -0.5, -90.0, std::nan("")}) {
        SCOPED_TRACE(angle);
        EXPECT_TRUE(std::isnan(d.fromAngle(angle)));
        EXPECT_TRUE(std::isnan(q.fromAngle(angle)));
    }
    EXPECT_TRUE(std::isnan(d.fromAngle(0.0)));
    EXPECT_EQ(q.fromAngle(0.0), 0.0);
    EXPECT_TRUE(std::isfinite(d.fromAngle(1e-300)));
}

TEST(XQuantity, TheWavelengthIsANumberInItsBoundsOrALinesName)
{
    struct Case {
        const char* quantity;
        const char* wavelength;
        double taken;         // NaN: refused
        const char* refusal;  // part of the refusal's words
    };
    const double refused = std::nan("");
    const Case cases[] = {
        {"2theta", "", std::nan(""), nullptr},  // 2θ needs none
        {"2theta", "CuKa1", 1.5405929, nullptr},
        {"d", "1.5406", 1.5406, nullptr},
        {" Q ", " cuka ", 1.5418711, nullptr},
        {"d", "MoKa1", 0.70931715, nullptr},
        {"q", "COKA1", 1.7889965, nullptr},
        {"d", "AgKa1", 0.55942178, nullptr},
        {"d", "", refused, "needs a wavelength: set Wavelength (--wavelength) in Å or to one of CuKa1, CuKa"},
        {"q", "  ", refused, "needs a wavelength"},
        {"d", "CuKb", refused, "is not a number nor CuKa1, CuKa, MoKa1, CoKa1, AgKa1"},
        {"d", "0", refused, "must be between 0.001 and 100 Å"},
        {"d", "-1.5", refused, "must be between"},
        {"theta", "1.5", refused, "is not one of 2theta, q, d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " " + c.wavelength);
        const auto figure = checkGraphSettings(settingsFor(c.quantity, c.wavelength), DrawingKind::PatternPlot);
        if (c.refusal) {
            ASSERT_FALSE(figure);
            EXPECT_NE(figure.error().message().find(c.refusal), std::string::npos) << figure.error().message();
            continue;
        }
        ASSERT_TRUE(figure) << figure.error().message();
        if (std::isnan(c.taken))
            EXPECT_TRUE(std::isnan(figure->x_axis.wavelength));
        else
            EXPECT_EQ(figure->x_axis.wavelength, c.taken);
    }
    // The refusal of Q or d without a wavelength is the x quantity's, by its option in velquin-render.
    const auto refusal = checkGraphSettings(settingsFor("d", ""), DrawingKind::PatternPlot);
    ASSERT_FALSE(refusal);
    ASSERT_NE(refusal.error().name, nullptr);
    EXPECT_STREQ(refusal.error().name->option, "--x-quantity");
    // The empty plot draws no pattern and asks for no wavelength.
    EXPECT_TRUE(checkGraphSettings(settingsFor("d", ""), DrawingKind::EmptyPlot));
}

TEST(XQuantity, ADFigureRunsDescendingWithItsMarksTitleAndMagnifiedRegion)
{
    auto pattern = parsePatternBytes("p.txt", kPattern);
    ASSERT_TRUE(pattern) << pattern.error().message();
    GraphSettings s = settingsFor("d", "CuKa1");
    s.magnify_from.setText("2");  // d of 2 Å and below: the high angles, on the right
    s.magnify_factor.setText("3");
    auto model = checkedPatternFigure(*pattern, s, PlotColors{}, MainFields{});
    ASSERT_TRUE(model) << model.error().message();

    const XAxisQuantity d{XQuantity::D, 1.5405929};
    ASSERT_EQ(model->observed.x.size(), 5u);
    EXPECT_TRUE(std::isnan(model->observed.x[0])) << "0 degrees has no d";
    EXPECT_TRUE(std::isnan(model->observed.y[0]));
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(model->observed.x[i], d.fromAngle(pattern->angle[i]));
    // Largest d (20 degrees) on the left, smallest (60 degrees) on the right: a reversed range.
    EXPECT_EQ(model->x_range, (AxisRange{d.fromAngle(20), d.fromAngle(60)}));
    EXPECT_EQ(model->x_title, "d / Å");
    // 44 and 60 degrees (d 2.06 and 1.54) vs 2 Å: only 60 degrees is magnified.
    EXPECT_DOUBLE_EQ(model->observed.y[4], 20.0 * 3);
    EXPECT_DOUBLE_EQ(model->observed.y[3], 40.0);
    ASSERT_TRUE(model->settings.magnification);
    EXPECT_TRUE(model->settings.magnification->downward);
    // The marks in d; the one at 0 degrees is left out and said, with the point.
    ASSERT_EQ(model->marks.size(), 2u);
    EXPECT_EQ(model->marks[0].positions, (std::vector<double>{d.fromAngle(30)}));
    EXPECT_EQ(model->marks[0].angles, (std::vector<double>{30}));
    EXPECT_EQ(model->marks[1].positions, (std::vector<double>{d.fromAngle(44)}));
    const std::string said = "1 point and 1 reflection mark at angles where d has no value (at or below 0, or from "
                             "180 degrees on) are not drawn";
    EXPECT_NE(std::find(model->notes.begin(), model->notes.end(), said), model->notes.end());

    // The range fields are in d: the smaller end on the right.
    MainFields fields;
    fields.minAngle = "1.8";
    fields.maxAngle = "4";
    model = checkedPatternFigure(*pattern, s, PlotColors{}, fields);
    ASSERT_TRUE(model) << model.error().message();
    EXPECT_EQ(model->x_range, (AxisRange{4, 1.8}));
}

TEST(XQuantity, AQFigureAscendsAndAnEditedTitleStays)
{
    auto pattern = parsePatternBytes("p.txt", kPattern);
    ASSERT_TRUE(pattern) << pattern.error().message();
    GraphSettings s = settingsFor("q", "1");
    s.magnify_from.setText("50");  // beyond the largest Q, 4π sin 30° = 6.28
    s.magnify_factor.setText("2");
    auto model = checkedPatternFigure(*pattern, s, PlotColors{}, MainFields{});
    ASSERT_TRUE(model) << model.error().message();
    const XAxisQuantity q{XQuantity::Q, 1};
    EXPECT_EQ(model->x_range, (AxisRange{0, q.fromAngle(60)}));
    EXPECT_EQ(model->x_title, "Q / Å$^{-1}$");
    EXPECT_EQ(model->notes.front(), "the magnified region from 50 Å⁻¹ of Q starts beyond the pattern's last angle, " +
                                        plainDecimal(q.fromAngle(60)) + " Å⁻¹ of Q: nothing is magnified");

    s.x_title.setText("Q (1/Å)");
    model = checkedPatternFigure(*pattern, s, PlotColors{}, MainFields{});
    ASSERT_TRUE(model);
    EXPECT_EQ(model->x_title, "Q (1/Å)");
}

TEST(XQuantity, DataOfADFigureKeepsTheAnglesAndAddsD)
{
    auto pattern = parsePatternBytes("p.txt", kPattern);
    ASSERT_TRUE(pattern) << pattern.error().message();
    auto model = checkedPatternFigure(*pattern, settingsFor("d", "1.5406"), PlotColors{}, MainFields{});
    ASSERT_TRUE(model) << model.error().message();

    const auto rows = csvRows(figureDataCsv(*model));
    ASSERT_EQ(rows.size(), 5u) << "0 degrees has no d and is not shown";
    EXPECT_EQ(rows[0], (std::vector<std::string>{"two_theta", "d", "observed", "calculated", "difference"}));
    const XAxisQuantity d{XQuantity::D, 1.5406};
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const double angle = pattern->angle[row];
        EXPECT_EQ(std::strtod(rows[row][0].c_str(), nullptr), angle);
        EXPECT_EQ(std::strtod(rows[row][1].c_str(), nullptr), d.fromAngle(angle));
        EXPECT_NEAR(d.toAngle(std::strtod(rows[row][1].c_str(), nullptr)), angle, 1e-12 * angle);
    }
    EXPECT_EQ(rows[2][1].substr(0, 5), "2.976");
    EXPECT_EQ(reflectionsCsv(*model), "phase,two_theta,d,phase_name\n1,30," + csvNumber(d.fromAngle(30)) + ",\n2,44," +
                                          csvNumber(d.fromAngle(44)) + ",\n");
}
