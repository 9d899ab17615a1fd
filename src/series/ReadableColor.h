// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "series/Rgb.h"

namespace velquin {

// Contrast of a colour against white, as text legibility guidelines measure it: 1 for white,
// 21 for black.
double contrastOnWhite(Rgb color);

// Text readable on white in the colour of its curve: the colour itself where it already stands
// out (contrast 4.5 or more), else the same hue darkened just enough.
Rgb readableOnWhite(Rgb color);

}  // namespace velquin
