// SPDX-License-Identifier: GPL-3.0-or-later
// The colours a journal preset draws in read in print: every one stands out against white paper,
// and every two stay apart for readers with normal colour vision and with each of the common
// colour-vision deficiencies.
#include "series/ReadableColor.h"
#include "session/Session.h"
#include "session/StylePresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace velquin;

namespace {

// Graphics, as against body text, need this contrast against their background.
constexpr double kLeastContrast = 3.0;
// Colours this far apart (CIEDE2000) are told apart at a glance beside each other.
constexpr double kLeastDifference = 12.0;

using Linear = std::array<double, 3>;
using Matrix = std::array<Linear, 3>;

// Simulations of protanopia, deuteranopia and tritanopia at full severity on linear sRGB
// (Machado, Oliveira and Fernandes 2009); none for normal vision.
struct Vision {
    const char* name;
    std::optional<Matrix> matrix;
};
const Vision kVisions[] = {
    {"normal vision", std::nullopt},
    {"protanopia",
     Matrix{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     Matrix{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     Matrix{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

Rgb rgbOf(const std::string& text)
{
    const auto channel = [&](int at) { return std::uint8_t(std::stoi(text.substr(std::size_t(at), 2), nullptr, 16)); };
    return {channel(1), channel(3), channel(5)};
}

Linear linearOf(Rgb c)
{
    const auto linear = [](std::uint8_t channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return {linear(c.red), linear(c.green), linear(c.blue)};
}

Linear seenWith(const Vision& vision, const Linear& c)
{
    if (!vision.matrix)
        return c;
    Linear seen{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            seen[i] += (*vision.matrix)[i][j] * c[j];
        seen[i] = std::clamp(seen[i], 0.0, 1.0);
    }
    return seen;
}

// CIE L*a*b* under D65.
Linear labOf(const Linear& c)
{
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// The CIEDE2000 colour difference.
double difference(const Linear& lab1, const Linear& lab2)
{
    const auto [l1, a1, b1] = lab1;
    const auto [l2, a2, b2] = lab2;
    const double meanChroma = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const double c7 = std::pow(meanChroma, 7);
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    const auto hue = [](double b, double a) {
        return a == 0 && b == 0 ? 0.0 : std::fmod(degrees(std::atan2(b, a)) + 360, 360);
    };
    const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2p - h1p;
        dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
    }
    const double dL = l2 - l1, dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));
    const double meanL = (l1 + l2) / 2, meanCp = (c1p + c2p) / 2;
    double meanH = h1p + h2p;
    if (c1p * c2p != 0)
        meanH = std::abs(h1p - h2p) <= 180 ? meanH / 2 : (meanH < 360 ? (meanH + 360) / 2 : (meanH - 360) / 2);
    const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH)) +
                     0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
    const double rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double cp7 = std::pow(meanCp, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sc = 1 + 0.045 * meanCp, sh = 1 + 0.015 * meanCp * t;
    const double rt = -std::sin(radians(2 * rotation)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

struct Drawn {
    std::string what;
    std::string color;
};

// What a figure of eight phases draws in colour, with the observed points.
std::vector<Drawn> colorsDrawn(const PlotColors& colors)
{
    std::vector<Drawn> drawn{{"observed points", colors.color_code_experiment},
                             {"calculated curve", colors.color_code},
                             {"difference curve", colors.color_code_residual}};
    for (int phase = 1; phase <= 8; ++phase)
        drawn.push_back({"phase " + std::to_string(phase), colors.reflectionColor(phase)});
    return drawn;
}

}  // namespace

TEST(PresetPalette, TheDifferenceMeasureKnowsItsReferencePairs)
{
    // Pairs from the published test data of CIEDE2000 (Sharma, Wu and Dalal 2005).
    EXPECT_NEAR(difference({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(difference({50, -1.3802, -84.2814}, {50, 0, -82.7485}), 1.0000, 1e-4);
    EXPECT_NEAR(difference({60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}), 1.2644, 1e-4);
    EXPECT_NEAR(difference({22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}), 2.0373, 1e-4);
    // Pure red and green, far apart in normal vision, are nearly one to a reader without green cones.
    const Linear red = linearOf({255, 0, 0}), green = linearOf({0, 200, 0});
    EXPECT_GT(difference(labOf(red), labOf(green)), 50);
    EXPECT_LT(difference(labOf(seenWith(kVisions[2], red)), labOf(seenWith(kVisions[2], green))), 10);
}

TEST(PresetPalette, EveryJournalPresetDrawsInColoursThatReadInPrint)
{
    int journals = 0;
    for (const StylePreset& preset : stylePresets()) {
        if (preset.name == "colorblind")
            continue;  // the Okabe-Ito colours, as published; it sets no palette of its own for eight phases
        ++journals;
        SCOPED_TRACE(preset.name);
        Session session;
        ASSERT_TRUE(session.applyPreset(preset.name));
        const std::vector<Drawn> drawn = colorsDrawn(session.colors);
        for (const Drawn& d : drawn)
            if (d.what != "observed points") {
                EXPECT_GE(contrastOnWhite(rgbOf(d.color)), kLeastContrast) << d.what << " " << d.color;
            }
        for (const Vision& vision : kVisions) {
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                    const double apart = difference(labOf(seenWith(vision, linearOf(rgbOf(drawn[i].color)))),
                                                    labOf(seenWith(vision, linearOf(rgbOf(drawn[j].color)))));
                    EXPECT_GE(apart, kLeastDifference) << vision.name << ": " << drawn[i].what << " " << drawn[i].color
                                                       << " and " << drawn[j].what << " " << drawn[j].color;
                }
            }
        }
    }
    EXPECT_EQ(journals, 12);
}

TEST(PresetPalette, TheDefaultColoursKeepTheirRuleForPhasesFourAndAbove)
{
    // The spec's figure: phases 4 and 5 as 1 and 2, and pure blue from 6 on, also after 1 and 2 change.
    PlotColors colors;
    EXPECT_EQ(colors.reflectionColor(4), colors.reflectionColor(1));
    EXPECT_EQ(colors.reflectionColor(5), colors.reflectionColor(2));
    colors.color_code_reflection1 = "#112233";
    colors.color_code_reflection2 = "#445566";
    EXPECT_EQ(colors.reflectionColor(4), "#112233");
    EXPECT_EQ(colors.reflectionColor(5), "#445566");
    for (int phase : {6, 7, 8, 9, 1000})
        EXPECT_EQ(colors.reflectionColor(phase), "#0000ff") << phase;
    // A colour of its own wins.
    colors.color_code_reflection4 = "#778899";
    colors.color_code_reflection7 = "#aabbcc";
    EXPECT_EQ(colors.reflectionColor(4), "#778899");
    EXPECT_EQ(colors.reflectionColor(7), "#aabbcc");
    EXPECT_EQ(colors.reflectionColor(9), "#0000ff");
}
