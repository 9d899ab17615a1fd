#include "session/ExportPlan.h"

#include "session/InputChecks.h"

#include <algorithm>
#include <cctype>

namespace velquin {

namespace {

// The extension of the file name, lower case; empty when the name has none.
std::string extensionOf(std::string_view path)
{
    const std::string name = fileNameOfPath(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

}  // namespace

ImageFormat imageFormatForPath(std::string_view path)
{
    const std::string extension = extensionOf(path);
    if (extension.empty() || extension == "png")
        return ImageFormat::Png;
    if (extension == "jpg" || extension == "jpeg")
        return ImageFormat::Jpeg;
    if (extension == "tif" || extension == "tiff")
        return ImageFormat::Tiff;
    if (extension == "pdf")
        return ImageFormat::Pdf;
    if (extension == "svg")
        return ImageFormat::Svg;
    return ImageFormat::Unknown;
}

bool takesResolution(ImageFormat format)
{
    return format == ImageFormat::Png || format == ImageFormat::Jpeg || format == ImageFormat::Tiff;
}

bool hasExtension(std::string_view path)
{
    return !extensionOf(path).empty();
}

std::string imagePathWithExtension(const std::string& path)
{
    return hasExtension(path) ? path : path + ".png";
}

std::string folderOfPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string fileNameOfPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string stemOfPath(std::string_view path)
{
    const std::string name = fileNameOfPath(path);
    return name.substr(0, name.rfind('.'));
}

std::string figureBesidePattern(const std::string& patternPath)
{
    const std::string folder = folderOfPath(patternPath);
    return (folder.ends_with('/') ? folder : folder + "/") + stemOfPath(patternPath) + ".png";
}

Result<int> exportResolution(ImageFormat format, const std::optional<std::string>& given, const FigureSettings& figure)
{
    int dpi = int(kFigureDpi);
    if (given) {
        auto checked = checkResolution(kResolutionName.caption, *given, figure);
        if (!checked)
            return Error::of(kResolutionName, *given, checked.error().reason);
        dpi = *checked;
    }
    return takesResolution(format) ? dpi : int(kFigureDpi);
}

}  // namespace velquin
