// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace velquin {

// Families often asked for that a Debian desktop has under another name with the same widths, so
// that a figure keeps its layout: Liberation, Carlito and Caladea for the Windows families, TeX
// Gyre for the PostScript ones.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kMetricTwins{{
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Cambria", "Caladea"},
    {"Calibri", "Carlito"},
    {"Helvetica", "TeX Gyre Heros"},
    {"Times", "TeX Gyre Termes"},
}};

// The metric twin of a family (its name's case aside); empty when it has none.
std::string_view metricTwin(std::string_view family);

// Whether `drawn` standing in for `family` is its metric twin.
bool isMetricTwin(std::string_view family, std::string_view drawn);

}  // namespace velquin
