// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velquin {

// How one input is named wherever a user meets it, so that a refused value is reported in the
// words of the place it came from.
struct FieldName {
    const char* caption;   // in the window: "Figure Width"
    const char* styleKey;  // in a style file: "figure_width"; nullptr when style files do not hold it
    const char* option;    // of velquin-render, as its messages name it: "--width", "--axes WIDTH"
};

}  // namespace velquin
