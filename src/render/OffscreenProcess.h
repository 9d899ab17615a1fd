// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velquin {

// Sets up a process that draws figures without a display, before its QApplication is made:
// the offscreen platform (its images are pixel-identical to those drawn for a window) and no
// plugin but that platform, unless an argument names a JPEG or TIFF file, which needs its plugin.
// Without this, writing a PNG makes Qt load every image format plugin to ask each one whether
// it would rather write PNG.
void prepareOffscreenProcess(int argc, char* argv[]);

}  // namespace velquin
