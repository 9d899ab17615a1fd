// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// What a pattern of a series is called in the figure (its temperature, time or run number) and,
// when the label is a number, the value that places it along the series.
struct SeriesLabel {
    std::string text;             // as shown: "300", "12.5", "after heating"; empty when there is none
    std::optional<double> value;  // the number the text says; none for a text label or no label

    bool operator==(const SeriesLabel&) const = default;
};

// The label a file's name gives: the last number in the name without its folder and extension.
//
// - The extension is the last '.' and what follows when that starts with a letter ("LaB6_300K.txt",
//   "run.x00"), so the point of "T_12.5" stays part of the number.
// - A number is a run of digits, with a fraction when a '.' and more digits follow ("12.5"); the
//   runs are taken from the left, so "v1.2.3" ends with 3.
// - A '-' before the digits is a minus sign only at the start of the name or after a character
//   that is not a letter, digit or '_' ("T=-5", "-20C", "sample (-5)"). After a letter, digit or
//   '_' it separates words ("T-12.5K" is 12.5, "sample_-20C" is 20, "10-20" ends with 20).
// - The text drops the integer part's leading zeros ("run_0042" shows 42), keeps the fraction
//   as written ("0.50" stays) and shows no sign for zero.
//
// A name without digits, or whose number does not fit a double, gives no label.
SeriesLabel labelFromFileName(const std::string& path);

// A label as a labels file writes it: a number when the whole text is one (blanks around it
// allowed, no inf or nan), otherwise the text itself.
SeriesLabel labelFromText(std::string_view text);

}  // namespace velquin
