// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/ExportTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include <sys/stat.h>

using namespace velquin;
namespace fs = std::filesystem;

namespace {

// Every list of the image types, every filter and the refusal of another type come from the one
// table, in the words the program has always used.
TEST(ImageFormats, TheirListsFiltersAndRefusalComeFromTheTable)
{
    EXPECT_EQ(imageSaveFilters(), "PNG Files (*.png);;JPEG Files (*.jpg);;TIFF Files (*.tif *.tiff);;"
                                  "PDF Files (*.pdf);;SVG Files (*.svg)");
    std::vector<std::string> chooser;
    for (const ImageFormatInfo& format : kImageFormats)
        chooser.push_back(imageChooserFilter(format));
    EXPECT_EQ(chooser,
              (std::vector<std::string>{"PNG (*.png)", "JPEG (*.jpg)", "TIFF (*.tif)", "PDF (*.pdf)", "SVG (*.svg)"}));
    EXPECT_EQ(unknownImageTypeReason(), "unknown image type (use .png, .jpg, .tif, .pdf or .svg)");
    EXPECT_EQ(imageExtensionList(" (also when there is none)"),
              ".png (also when there is none), .jpg, .tif, .pdf or .svg");
    EXPECT_EQ(imageTypeNames(ImageKinds::All, " or "), "PNG, JPEG, TIFF, PDF or SVG");
    EXPECT_EQ(imageTypeNames(ImageKinds::Raster, " and "), "PNG, JPEG and TIFF");
    EXPECT_EQ(imageTypeNames(ImageKinds::Vector, " and "), "PDF and SVG");
    for (const ImageFormatInfo& format : kImageFormats) {
        EXPECT_EQ(takesResolution(format.format), format.raster) << format.name;
        for (std::string_view extension : format.extensions) {
            if (extension.empty())
                continue;
            EXPECT_EQ(imageFormatForPath(std::string("fig.").append(extension)), format.format) << extension;
        }
    }
}

TEST(ExportTarget, ARelativeNameIsTakenInTheFolderAndCleanedAsTheToolkitCleansIt)
{
    struct Case {
        const char* typed;
        const char* folder;
        const char* resolved;
    };
    const Case cases[] = {
        {"a.png", "/data/run1", "/data/run1/a.png"},
        {"../a.svg", "/data/run1", "/data/a.svg"},
        {"./figures//a.pdf", "/data/run1/", "/data/run1/figures/a.pdf"},
        {"/elsewhere/./x/../a.png", "/data/run1", "/elsewhere/a.png"},
        {"../../../b", "/data/run1", "/../b"},  // above the root stays, as QDir::cleanPath keeps it
        {"sub/", "/data", "/data/sub"},
        {"", "/data", "/data"},
        {"rel/../a.png", "", "rel/../a.png"},  // no folder: the name as given
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvedExportPath(c.typed, c.folder), c.resolved) << c.typed << " in " << c.folder;
}

class ExportTargetCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("velquin-export-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "sub");
        std::ofstream(dir_ / "plain.txt") << "not a folder";
        ASSERT_EQ(::mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Export Figure's one check: the first refusal in the order the dialog has always given them,
// each with its kind, or where and at what resolution the figure is written.
TEST_F(ExportTargetCheck, AChoiceIsTheFileTypeAndResolutionOrTheFirstRefusal)
{
    FigureSettings figure;
    figure.width_in = 10;
    figure.height_in = 6;
    struct Case {
        const char* typed;
        const char* resolution;
        std::string refusal;  // empty: taken
        Error::Kind kind = Error::Kind::Input;
        const char* written = "";
        ImageFormat format = ImageFormat::Png;
        int dpi = 0;
    };
    const std::string unknown = ": unknown image type (use .png, .jpg, .tif, .pdf or .svg)";
    const Case cases[] = {
        {"a.png", "300", "", {}, "a.png", ImageFormat::Png, 300},
        {"a", "600", "", {}, "a.png", ImageFormat::Png, 600},
        {"sub/b.TIFF", "100", "", {}, "sub/b.TIFF", ImageFormat::Tiff, 100},
        {"a.pdf", "abc", "", {}, "a.pdf", ImageFormat::Pdf, 100},  // a vector type: the resolution is not looked at
        {"a.jpg", "abc", "Resolution: 'abc' is not a number", Error::Kind::Input},
        {"a.bmp", "abc", path("a.bmp") + unknown, Error::Kind::Input},
        {"missing/a.png", "300", path("missing/a.png") + ": the folder " + path("missing") + " does not exist",
         Error::Kind::File},
        {"plain.txt/a.png", "300", path("plain.txt/a.png") + ": the folder " + path("plain.txt") + " does not exist",
         Error::Kind::File},
        {"pipe.png", "300", path("pipe.png") + ": is not a regular file (a device or a pipe); it is not written",
         Error::Kind::File},
        {"sub", "300", path("sub") + ": is a folder, not a file", Error::Kind::File},
        {"sub/", "300", path("sub") + ": is a folder, not a file", Error::Kind::File},
        {"missing/a.bmp", "300", path("missing/a.bmp") + unknown, Error::Kind::Input},  // the type first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto target = checkExportTarget({c.typed, dir_.string(), c.resolution}, figure);
        if (!c.refusal.empty()) {
            ASSERT_FALSE(target);
            EXPECT_EQ(target.error().message(), c.refusal);
            EXPECT_EQ(target.error().kind, c.kind);
            continue;
        }
        ASSERT_TRUE(target) << target.error().message();
        EXPECT_EQ(target->path, path(c.written));
        EXPECT_EQ(target->format, c.format);
        EXPECT_EQ(target->dpi, c.dpi);
    }
}

// velquin-render's words: what stands where the folder should, and that it makes none.
TEST_F(ExportTargetCheck, AFolderIsRefusedInTheWordsOfTheCaller)
{
    const ExportWording render{true, " (makes none)"};
    const std::string missing = path("missing/a.png");
    const std::string inFile = path("plain.txt/a.png");
    EXPECT_EQ(checkOutputFolder(missing, render).error().message(),
              missing + ": the folder " + path("missing") + " does not exist (makes none)");
    EXPECT_EQ(checkOutputFolder(inFile, render).error().message(),
              inFile + ": " + path("plain.txt") + " is a file, not a folder");
    EXPECT_EQ(checkOutputFolder(inFile).error().message(),
              inFile + ": the folder " + path("plain.txt") + " does not exist");
    EXPECT_TRUE(checkOutputFolder("bare.png")) << "a bare name is in the working folder";
    EXPECT_EQ(checkOutputFile(path("sub")).error().message(), path("sub") + ": is a folder, not a file");
    EXPECT_TRUE(checkOutputFile(path("sub/new.csv")));
}

// An option's name is a wrong command line when it names no file (exit status 2), and a file
// that cannot be written when something else bears it (exit status 1).
TEST_F(ExportTargetCheck, AnOptionsNameIsRefusedAsUsageOrAsAFile)
{
    struct Case {
        const char* option;
        std::string name;
        std::string refusal;  // empty: taken
        Error::Kind kind;
    };
    const Case cases[] = {
        {"-o", "", "-o: '' names no file", Error::Kind::Usage},
        {"-o", "figs/", "-o: 'figs/' names a folder, not a file", Error::Kind::Usage},
        {"--data", path("sub"), "--data: '" + path("sub") + "' is a folder, not a file", Error::Kind::File},
        {"-o", path("pipe.png"),
         "-o: '" + path("pipe.png") + "' is not a regular file (a device or a pipe); it is not written",
         Error::Kind::File},
        {"-o", path("{stem}.png"), "", Error::Kind::Input},
    };
    for (const Case& c : cases) {
        const auto checked = checkOutputOption(c.option, c.name);
        if (c.refusal.empty()) {
            EXPECT_TRUE(checked) << c.name;
            continue;
        }
        ASSERT_FALSE(checked) << c.name;
        EXPECT_EQ(checked.error().message(), c.refusal);
        EXPECT_EQ(checked.error().kind, c.kind) << c.name;
    }
}

}  // namespace

// A project drawn without -o writes beside itself, under its own name: whatever its file is called
// and whatever its [export] says, nothing of the project chooses another folder or file, and a
// link or any other thing in the figure's place is refused by name.
TEST_F(ExportTargetCheck, AProjectsFigureGoesBesideItAndNowhereElse)
{
    fs::create_directories(dir_ / "shared" / "fig.d");
    std::ofstream(dir_ / "outside.png") << "someone's file";
    fs::create_symlink(dir_ / "outside.png", dir_ / "shared" / "linked.png");
    fs::create_directories(dir_ / "shared" / "folder.png");
    struct Case {
        std::string project;  // in the folder shared
        std::string format;
        std::string written;  // in the folder shared; empty: refused
        std::string refusal;
    };
    const Case cases[] = {
        {"fig.velquin", "", "fig.png", ""},
        {"fig.velquin", "PDF", "fig.pdf", ""},
        {"fig.velquin", "jpeg", "fig.jpg", ""},
        {"..velquin", "png", "..png", ""},
        {".velquin", "svg", ".svg", ""},
        {"fig.velquin", "/home-docs/thesis.pdf", "", "is not an image type"},
        {"fig.velquin", "d/../../outside/stolen.png", "", "is not an image type"},
        {"linked.velquin", "png", "", "linked.png: is a link"},
        {"folder.velquin", "png", "", "folder.png: is not a regular file"},
    };
    for (const Case& c : cases) {
        const std::string project = path("shared/" + c.project);
        auto target = projectFigurePath(project, c.format);
        if (c.written.empty()) {
            ASSERT_FALSE(target) << c.project << " " << c.format;
            EXPECT_NE(target.error().message().find(c.refusal), std::string::npos) << target.error().message();
            continue;
        }
        ASSERT_TRUE(target) << target.error().message();
        EXPECT_EQ(*target, path("shared/" + c.written)) << c.project << " " << c.format;
    }
    EXPECT_EQ(*projectFigurePath("fig.velquin", "png"), "fig.png") << "a bare name stays bare";
}

// Any project name and any format text: what is written is a file of the project's own folder.
TEST(ExportTarget, NoProjectNameOrFormatLeadsOutOfTheProjectsFolder)
{
    std::mt19937 random(35);
    const std::string pieces[] = {"/", "..", ".", "png", "PDF", "x", "\\", "%2e", "\n", " ", "velquin", ".velquin"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), count(0, 6);
    for (int i = 0; i < 20000; ++i) {
        std::string name, format;
        for (std::size_t k = count(random); k > 0; --k)
            name += pieces[piece(random)];
        for (std::size_t k = count(random); k > 0; --k)
            format += pieces[piece(random)];
        const std::string project = "/nonexistent-velquin/projects/" + name;
        auto target = projectFigurePath(project, format);
        if (!target)
            continue;
        EXPECT_EQ(folderOfPath(*target), folderOfPath(project)) << name << " | " << format;
        EXPECT_EQ(fileNameOfPath(*target).find('/'), std::string::npos);
        EXPECT_NE(fileNameOfPath(*target), "..") << name << " | " << format;
    }
}
