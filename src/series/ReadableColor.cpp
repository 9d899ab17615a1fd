// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/ReadableColor.h"

#include <cmath>

namespace velquin {

namespace {

// Small text needs this contrast against its background to be read with ease.
constexpr double kReadableContrast = 4.5;

double linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb color)
{
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

Rgb scaled(Rgb color, double factor)
{
    const auto channel = [factor](std::uint8_t c) { return std::uint8_t(std::lround(c * factor)); };
    return {channel(color.red), channel(color.green), channel(color.blue)};
}

}  // namespace

double contrastOnWhite(Rgb color)
{
    return 1.05 / (luminance(color) + 0.05);
}

Rgb readableOnWhite(Rgb color)
{
    if (contrastOnWhite(color) >= kReadableContrast)
        return color;
    // The contrast grows as the factor shrinks: the largest factor that reads keeps most of the hue.
    double dark = 0, light = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (dark + light) / 2;
        (contrastOnWhite(scaled(color, middle)) >= kReadableContrast ? dark : light) = middle;
    }
    return scaled(color, dark);
}

}  // namespace velquin
