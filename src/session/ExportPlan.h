#pragma once

#include "base/FieldName.h"
#include "base/Result.h"
#include "figure/GraphSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// How a figure is written as a file, for Save Plot, Export Figure and velquin-render alike.

// The image types a figure is written as; the name's extension says which.
enum class ImageFormat { Png, Jpeg, Tiff, Pdf, Svg, Unknown };

// Format from the file name's extension, any letter case; no extension means PNG.
ImageFormat imageFormatForPath(std::string_view path);

// PNG, JPEG and TIFF are pixels at a resolution; PDF and SVG are drawn as vectors and take none.
bool takesResolution(ImageFormat format);

// Whether the file name (after its last '/') has an extension: "fig.pdf" has, "fig" and "fig." have not.
bool hasExtension(std::string_view path);

// The name written: a name without an extension gets ".png".
std::string imagePathWithExtension(const std::string& path);

// Why a name with another extension is refused.
inline constexpr std::string_view kUnknownImageType = "unknown image type (use .png, .jpg, .tif, .pdf or .svg)";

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
// whatever the format (a typo is said, not passed over); a vector format is then drawn at the
// figure's own 100 dots per inch, as is a raster image given none.
Result<int> exportResolution(ImageFormat format, const std::optional<std::string>& given, const FigureSettings& figure);

}  // namespace velquin
