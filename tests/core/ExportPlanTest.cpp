// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/ExportPlan.h"
#include "session/InputChecks.h"

#include <gtest/gtest.h>

using namespace velquin;

// Checks what is settled from text alone: a path's image format and final name, the figure name
// derived from a pattern's path, and the resolution from an optional typed value. The first test
// runs tables of paths through the name functions. The second gives exportResolution one figure
// size with good, absent and bad values.
TEST(ExportPlan, NamesGiveTheFormatAndTheFileBesideThePattern)
{
    struct Case {
        const char* path;
        ImageFormat format;
        const char* written;
    };
    // Only a dot in the last path component counts: dir.v2/fig gains .png, and fig. ends up with
    // two dots. An unrecognised .bmp keeps its name.
    for (const Case& c :
         {Case{"fig.png", ImageFormat::Png, "fig.png"}, Case{"dir.v2/fig", ImageFormat::Png, "dir.v2/fig.png"},
          Case{"fig.", ImageFormat::Png, "fig..png"}, Case{"a/FIG.JPEG", ImageFormat::Jpeg, "a/FIG.JPEG"},
          Case{"f.Tif", ImageFormat::Tiff, "f.Tif"}, Case{"f.pdf", ImageFormat::Pdf, "f.pdf"},
          Case{"/f.svg", ImageFormat::Svg, "/f.svg"}, Case{"f.bmp", ImageFormat::Unknown, "f.bmp"}}) {
        EXPECT_EQ(imageFormatForPath(c.path), c.format) << c.path;
        EXPECT_EQ(imagePathWithExtension(c.path), c.written) << c.path;
    }

    struct Beside {
        const char* pattern;
        const char* figure;
    };
    // Only the last suffix is replaced, so run.1.txt keeps its .1.
    for (const Beside& c :
         {Beside{"/data/run1/pattern.txt", "/data/run1/pattern.png"}, Beside{"run.1.txt", "./run.1.png"},
          Beside{"/p", "/p.png"}, Beside{"rel/dir.d/noext", "rel/dir.d/noext.png"}})
        EXPECT_EQ(figureBesidePattern(c.pattern), c.figure) << c.pattern;
}

TEST(ExportPlan, AGivenResolutionIsCheckedForEveryFormatAndGivesThePixelsOfImagesAndPictures)
{
    FigureSettings figure;
    figure.width_in = 10;
    figure.height_in = 6;
    EXPECT_EQ(*exportResolution(ImageFormat::Png, "300", figure), 300);
    EXPECT_EQ(*exportResolution(ImageFormat::Tiff, std::nullopt, figure), 100);
    EXPECT_EQ(*exportResolution(ImageFormat::Pdf, "600", figure), 600) << "for the pictures inside a vector drawing";
    EXPECT_EQ(*exportResolution(ImageFormat::Svg, std::nullopt, figure), 100);
    for (ImageFormat format : {ImageFormat::Png, ImageFormat::Pdf}) {
        const auto refused = exportResolution(format, "abc", figure);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), "Resolution: 'abc' is not a number");
        // Compares addresses: the error must point at kResolutionName itself, not at an equal
        // copy.
        EXPECT_EQ(refused.error().name, &kResolutionName) << "velquin-render names it by its option";
    }
}
