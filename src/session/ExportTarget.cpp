// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/ExportTarget.h"

#include "base/TextLines.h"
#include "base/WholeFile.h"
#include "session/ProjectFile.h"

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace velquin {

namespace {

// A refusal that starts with the file's path: "fig.png: is a folder, not a file".
Error refusal(Error::Kind kind, const std::string& path, const std::string& reason)
{
    // Error::plain takes the finished sentence, so the path is joined on here and callers pass
    // only the reason.
    return Error::plain(kind, path + ": " + reason);
}

bool isFolder(const std::string& path)
{
    // stat follows links, so a link to a folder counts as a folder. A failed stat, as for a
    // missing name, gives false and not an error.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path)
{
    // This also follows links: one whose target is missing counts as not existing.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// ".", ".." and doubled separators resolved: ".." at the root stays, as does a relative name's
// leading "..".
std::string cleanPath(const std::string& path)
{
    // Splitting drops the leading '/', so it is remembered here and put back when the parts are
    // joined.
    const bool absolute = path.starts_with('/');
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string part = path.substr(at, slash - at);
        at = slash + 1;
        if (part.empty() || part == ".")
            continue;
        // A ".." removes the part before it, unless there is none or that part is itself a kept
        // "..". So "a/../../b" loses "a", keeps the second ".." and gives "../b", and "/.." stays
        // "/..".
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else
            parts.push_back(part);
    }
    std::string cleaned = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        cleaned.append(i == 0 ? "" : "/").append(parts[i]);
    // A relative path whose parts cancel out, such as "a/..", leaves nothing and is written ".";
    // an absolute one still holds its "/".
    return cleaned.empty() ? "." : cleaned;
}

}  // namespace

std::string resolvedExportPath(const std::string& typed, const std::string& folder)
{
    if (folder.empty())
        return typed;
    return cleanPath(typed.starts_with('/') ? typed : folder + "/" + typed);
}

Result<ImageFormat> checkImageType(const std::string& path)
{
    const ImageFormat format = imageFormatForPath(path);
    if (format == ImageFormat::Unknown)
        return refusal(Error::Kind::Input, path, unknownImageTypeReason());
    return format;
}

Result<void> checkOutputFolder(const std::string& path, const ExportWording& wording)
{
    const std::string folder = folderOfPath(path);
    if (isFolder(folder))
        return {};
    // This is asked only after isFolder said no, so whatever exists here is something other than a
    // folder.
    if (wording.namesFileAsFolder && exists(folder))
        return refusal(Error::Kind::File, path, folder + " is a file, not a folder");
    return refusal(Error::Kind::File, path,
                   "the folder " + folder + " does not exist" + std::string(wording.missingFolderNote));
}

Result<void> checkOutputFile(const std::string& path, const ExportWording& wording)
{
    // Only the reason is taken from checkWritableName's error; refusal puts the path before it, so
    // refusals from here and from checkOutputFolder read alike.
    if (auto writable = checkWritableName(path); !writable)
        return refusal(Error::Kind::File, path, writable.error().reason);
    return checkOutputFolder(path, wording);
}

Result<ExportTarget> checkExportTarget(const ExportRequest& request, const FigureSettings& figure,
                                       const ExportWording& wording)
{
    // A folder's name is refused as such, not given an extension.
    const std::string named = resolvedExportPath(request.typed, request.folder);
    // The slash is looked for in the typed name because cleanPath drops a trailing one: "sub/"
    // taken in "/work" becomes "/work/sub". Without this test a folder not yet made would pass as
    // a file "sub.png".
    if (request.typed.ends_with('/') || isFolder(named))
        return refusal(Error::Kind::File, named, "is a folder, not a file");
    const std::string path = imagePathWithExtension(named);
    auto format = checkImageType(path);
    if (!format)
        return format.error();
    if (auto writable = checkOutputFile(path, wording); !writable)
        return writable.error();
    // exportResolution checks any resolution it is handed, so one left over in the request must be
    // dropped here for a vector type, or a typo in it would refuse a PDF.
    const auto given = takesResolution(*format) ? request.resolution : std::nullopt;
    auto dpi = exportResolution(*format, given, figure);
    if (!dpi)
        return dpi.error();
    return ExportTarget{path, *format, *dpi};
}

Result<std::string> projectFigurePath(const std::string& projectPath, const std::string& format)
{
    // An empty format means the default type, while an unknown word ends as an empty extension,
    // which the next test refuses.
    const std::string extension(format.empty() ? kDefaultImageExtension
                                               : imageExtensionOfWord(format).value_or(std::string_view()));
    if (extension.empty())
        return refusal(Error::Kind::Input, projectPath,
                       "format " + quotedText(format) + " is not an image type Velquin writes");
    std::string name = fileNameOfPath(projectPath);
    // Only the project's own extension is cut, in exactly that letter case; a name ending
    // otherwise keeps its ending and gets the image extension after it.
    if (name.ends_with(kProjectExtension))
        name.resize(name.size() - kProjectExtension.size());
    const std::size_t slash = projectPath.rfind('/');
    const std::string path = (slash == std::string::npos ? std::string() : projectPath.substr(0, slash + 1)) + name +
                             "." + extension;
    struct stat info {};
    // lstat looks at the link itself; stat would report the file behind it, and a link to a
    // regular file would pass. When lstat fails, as for a name not there yet, the path is returned
    // unchecked.
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            return refusal(Error::Kind::File, path,
                           "is a link; the figure of a project is written only as a file of its own beside it");
        if (!S_ISREG(info.st_mode))
            return refusal(Error::Kind::File, path, "is not a regular file; it is not written");
    }
    return path;
}

Result<void> checkOutputOption(const std::string& option, const std::string& name)
{
    const auto refused = [&](Error::Kind kind, const std::string& reason) {
        return Error::plain(kind, option + ": '" + name + "' " + reason);
    };
    // The two tests on the name's spelling come before the one that may look at the disk, so a
    // wrong command line is reported as Usage and not as File.
    if (name.empty())
        return refused(Error::Kind::Usage, "names no file");
    if (name.ends_with('/'))
        return refused(Error::Kind::Usage, "names a folder, not a file");
    // A name that is a folder, a device or a pipe already is no file to write, with its
    // extension added or without.
    if (auto writable = checkWritableName(name); !writable)
        return refused(Error::Kind::File, writable.error().reason);
    return {};
}

}  // namespace velquin
