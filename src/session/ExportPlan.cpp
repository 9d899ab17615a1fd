// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/ExportPlan.h"

#include "base/WordMatch.h"
#include "session/InputChecks.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace velquin {

namespace {

// The extension of the file name, lower case; empty when the name has none.
std::string extensionOf(std::string_view path)
{
    // Only the file name is searched, so a dot in a folder does not count: "run.1/fig" has no
    // extension. "fig.PNG" gives "png", and a name ending in a dot gives an empty text, the same
    // as no dot.
    const std::string name = fileNameOfPath(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot + 1);
    // std::tolower is undefined for negative values, which a plain char can hold for bytes beyond
    // ASCII; hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// "a, b and c", with `lastJoint` " and ".
std::string listed(const std::vector<std::string>& items, std::string_view lastJoint)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The last joint goes before the final item only, so two items are joined by it alone, one
        // item stands bare and an empty list gives an empty text.
        if (i > 0)
            text += i + 1 == items.size() ? lastJoint : std::string_view(", ");
        text += items[i];
    }
    return text;
}

}  // namespace

ImageFormat imageFormatForPath(std::string_view path)
{
    const std::string extension = extensionOf(path);
    // A path without an extension takes the first row's format, so the order of kImageFormats
    // decides it.
    if (extension.empty())
        return kImageFormats.front().format;
    for (const ImageFormatInfo& info : kImageFormats)
        for (std::string_view known : info.extensions)
            if (!known.empty() && extension == known)
                return info.format;
    return ImageFormat::Unknown;
}

std::optional<std::string_view> imageExtensionOfWord(std::string_view word)
{
    // Whichever of a row's extensions the word matches, the row's first one is returned, so
    // different words for a format lead to one file ending. Empty entries are passed over and
    // cannot match an empty word.
    for (const ImageFormatInfo& info : kImageFormats)
        for (std::string_view known : info.extensions)
            if (!known.empty() && namesWord(word, known))
                return info.extensions.front();
    return std::nullopt;
}

bool takesResolution(ImageFormat format)
{
    // A format that has no row in kImageFormats takes no resolution.
    return std::any_of(kImageFormats.begin(), kImageFormats.end(),
                       [format](const ImageFormatInfo& info) { return info.format == format && info.raster; });
}

std::string imageTypeNames(ImageKinds kinds, std::string_view lastJoint)
{
    std::vector<std::string> names;
    // For ImageKinds::Raster the bracket is true and raster rows are kept; for a kind that is
    // neither All nor Raster it is false and the other rows are.
    for (const ImageFormatInfo& info : kImageFormats)
        if (kinds == ImageKinds::All || info.raster == (kinds == ImageKinds::Raster))
            names.emplace_back(info.name);
    return listed(names, lastJoint);
}

std::string imageExtensionList(std::string_view defaultNote)
{
    std::vector<std::string> extensions;
    for (const ImageFormatInfo& info : kImageFormats)
        extensions.push_back(std::string(".").append(info.extensions.front()));
    // The note follows the first extension only. front() needs at least one row in kImageFormats.
    extensions.front() += defaultNote;
    return listed(extensions, " or ");
}

std::string imageFormatWordList()
{
    std::vector<std::string> words;
    for (const ImageFormatInfo& info : kImageFormats)
        words.emplace_back(info.extensions.front());
    return listed(words, " or ");
}

std::string imageSaveFilters()
{
    std::string filters;
    // The separator is put before each filter but the first, so the text neither starts nor ends
    // with ";;".
    for (const ImageFormatInfo& info : kImageFormats)
        filters.append(filters.empty() ? "" : ";;").append(info.filter);
    return filters;
}

std::string imageChooserFilter(const ImageFormatInfo& format)
{
    return std::string(format.name) + " (*." + std::string(format.extensions.front()) + ")";
}

std::string unknownImageTypeReason()
{
    return "unknown image type (use " + imageExtensionList() + ")";
}

bool hasExtension(std::string_view path)
{
    return !extensionOf(path).empty();
}

std::string imagePathWithExtension(const std::string& path)
{
    return hasExtension(path) ? path : path + "." + std::string(kDefaultImageExtension);
}

std::string withFormat(const std::string& path, const std::string& format)
{
    const std::string name = fileNameOfPath(path);
    const std::size_t dot = name.rfind('.');
    // Cuts from the last dot of the file name: in "run.1/fig.svg" the name is 7 long with its dot
    // at 3, so 4 characters go and "run.1/fig" stays. Without a dot nothing is cut.
    const std::string stem = path.substr(0, path.size() - (dot == std::string::npos ? 0 : name.size() - dot));
    // A word that names no known format falls back on the default extension.
    return stem + "." + std::string(imageExtensionOfWord(format).value_or(kDefaultImageExtension));
}

std::string folderOfPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // A slash at the very start is the root and is kept, as cutting before it would leave an empty
    // folder: "/fig.png" gives "/", "out/fig.png" gives "out".
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string fileNameOfPath(std::string_view path)
{
    // A path that ends in a slash has an empty file name.
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string stemOfPath(std::string_view path)
{
    const std::string name = fileNameOfPath(path);
    // Only the last extension goes: "run.5.txt" gives "run.5". Without a dot rfind returns npos,
    // and substr then keeps the whole name.
    return name.substr(0, name.rfind('.'));
}

std::string figureBesidePattern(const std::string& patternPath)
{
    const std::string folder = folderOfPath(patternPath);
    // The root already ends in a slash and must not get a second one; a bare pattern name has the
    // folder "." and gives a path starting with "./".
    return (folder.ends_with('/') ? folder : folder + "/") + stemOfPath(patternPath) + "." +
           std::string(kDefaultImageExtension);
}

Result<int> exportResolution(ImageFormat /*format*/, const std::optional<std::string>& given,
                             const FigureSettings& figure)
{
    // Stands when no resolution is given; only a given one goes through checkResolution.
    int dpi = int(kFigureDpi);
    if (given) {
        auto checked = checkResolution(kResolutionName.caption, *given, figure);
        // Only the reason is taken from the failed check; the error is rebuilt from
        // kResolutionName and the text as given.
        if (!checked)
            return Error::of(kResolutionName, *given, checked.error().reason);
        dpi = *checked;
    }
    return dpi;
}

}  // namespace velquin
