// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/FieldName.h"
#include "base/Result.h"
#include "figure/GraphSettings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// How a figure is written as a file, for Save Plot, Export Figure and velquin-render alike.

// The image types a figure is written as; the name's extension says which.
enum class ImageFormat { Png, Jpeg, Tiff, Pdf, Svg, Unknown };

// What the program knows of an image type it writes; every list of them, every file dialog
// filter and every refusal of another type comes from kImageFormats.
struct ImageFormatInfo {
    ImageFormat format;
    std::string_view name;                       // as the export dialog and --help name it: "PNG"
    std::array<std::string_view, 2> extensions;  // lower case, the one a name is given first; "" for none
    bool raster;                                 // pixels at a resolution; else drawn as vectors, taking none
    std::string_view filter;                     // Save Plot's file dialog filter: "PNG Files (*.png)"
};

// In the order the dialogs list them; the first is the type of a name without an extension.
inline constexpr std::array kImageFormats{
    ImageFormatInfo{ImageFormat::Png, "PNG", {"png", ""}, true, "PNG Files (*.png)"},
    ImageFormatInfo{ImageFormat::Jpeg, "JPEG", {"jpg", "jpeg"}, true, "JPEG Files (*.jpg)"},
    ImageFormatInfo{ImageFormat::Tiff, "TIFF", {"tif", "tiff"}, true, "TIFF Files (*.tif *.tiff)"},
    ImageFormatInfo{ImageFormat::Pdf, "PDF", {"pdf", ""}, false, "PDF Files (*.pdf)"},
    ImageFormatInfo{ImageFormat::Svg, "SVG", {"svg", ""}, false, "SVG Files (*.svg)"},
};

// The extension a name without one is given, that of the first type: "png".
inline constexpr std::string_view kDefaultImageExtension = kImageFormats.front().extensions.front();

// Format from the file name's extension, any letter case; no extension means PNG.
ImageFormat imageFormatForPath(std::string_view path);

// The extension a format word stands for ("PNG", "jpeg" -> "png", "jpg"): one of the table's
// extensions in any letter case, as the first extension of its type. Nothing for any other word,
// a path among them.
std::optional<std::string_view> imageExtensionOfWord(std::string_view word);

// PNG, JPEG and TIFF are pixels at a resolution; PDF and SVG are drawn as vectors and take none.
bool takesResolution(ImageFormat format);

// Which of the image types a list names.
enum class ImageKinds { All, Raster, Vector };

// Their names as a sentence lists them: "PNG, JPEG and TIFF" with `lastJoint` " and ".
std::string imageTypeNames(ImageKinds kinds, std::string_view lastJoint);

// The extensions names are given, as a sentence lists them: ".png, .jpg, .tif, .pdf or .svg";
// `defaultNote` follows the first, the type of a name without one.
std::string imageExtensionList(std::string_view defaultNote = {});

// The format words a project's [export] takes, as a sentence lists them: "png, jpg, tif, pdf or svg".
std::string imageFormatWordList();

// Every type's filter of Save Plot's file dialog, one after the other: "PNG Files (*.png);;...".
std::string imageSaveFilters();

// The export dialog's file filter for one type: its name and the extension it gives, "TIFF (*.tif)".
std::string imageChooserFilter(const ImageFormatInfo& format);

// Why a name with another extension is refused: "unknown image type (use .png, ... or .svg)".
std::string unknownImageTypeReason();

// Whether the file name (after its last '/') has an extension: "fig.pdf" has, "fig" and "fig." have not.
bool hasExtension(std::string_view path);

// The name with the extension of a format word in place of its own ("fig.png", "pdf" ->
// "fig.pdf"); a word that is no format's gives the default type.
std::string withFormat(const std::string& path, const std::string& format);

// The name written: a name without an extension gets ".png".
std::string imagePathWithExtension(const std::string& path);

// A file name's parts as both the suggested export name and velquin-render's -o fields take
// them: the folder as given ("." for a bare name), the name without the folder, and that name
// without its last extension ("run.1" of "run.1.txt").
std::string folderOfPath(std::string_view path);
std::string fileNameOfPath(std::string_view path);
std::string stemOfPath(std::string_view path);

// The file an export of a pattern's figure is offered as: beside the pattern and named after it,
// "run1/pattern.txt" -> "run1/pattern.png", as velquin-render's '{dir}/{stem}.png' names it.
std::string figureBesidePattern(const std::string& patternPath);

// The resolution field of an export, named as velquin-render's option where that gave it.
inline constexpr FieldName kResolutionName{"Resolution", nullptr, "--dpi"};

// The dots per inch a figure of `format` is written at. A resolution that was given is checked
// whatever the format (a typo is said, not passed over). A raster image given none is drawn at the
// figure's own 100 dots per inch; a vector drawing is drawn as vectors whatever the resolution,
// which gives only the pixels of the pictures inside it (a series map's).
Result<int> exportResolution(ImageFormat format, const std::optional<std::string>& given, const FigureSettings& figure);

}  // namespace velquin
