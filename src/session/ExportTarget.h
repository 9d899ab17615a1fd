// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/GraphSettings.h"
#include "session/ExportPlan.h"

#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// The one check of where a figure is exported: the name is a file that can be written in a
// folder that exists, its extension an image type, and a resolution typed for a type that takes
// one is one the figure can be drawn at. Export Figure checks its choice with checkExportTarget;
// velquin-render takes the same steps in its own order: the option's name first
// (checkOutputOption), then, once the names of a batch are known, each folder once
// (checkOutputFolder), each figure's type (checkImageType) and each file (checkOutputFile), and
// the resolution for the whole batch (exportResolution).

// Where and how an export writes.
struct ExportTarget {
    std::string path;  // with its extension; absolute when the name was taken in a folder
    ImageFormat format = ImageFormat::Png;
    int dpi = int(kFigureDpi);
};

// An export as asked for.
struct ExportRequest {
    std::string typed;                      // the file's name as typed
    std::string folder;                     // a relative name is taken in it; empty: as given (the working folder)
    std::optional<std::string> resolution;  // as typed; none when none was given
};

// Where the window and velquin-render word a refusal differently.
struct ExportWording {
    // A file where a folder should be is said to be one, not a folder that does not exist.
    bool namesFileAsFolder = false;
    // Follows "the folder F does not exist".
    std::string_view missingFolderNote;
};

// The file a name stands for: a relative name is taken in `folder` (when not empty), and ".",
// ".." and doubled separators are resolved without looking at the disk, as the toolkit's
// QDir::cleanPath resolves them.
std::string resolvedExportPath(const std::string& typed, const std::string& folder);

// The type a name's extension gives (a name without one is a PNG). The refusal (kind Input)
// starts with the path: "fig.bmp: unknown image type (use .png, .jpg, .tif, .pdf or .svg)".
Result<ImageFormat> checkImageType(const std::string& path);

// The folder of the file `path` names exists as a folder. The refusal (kind File) starts with
// the path: "out/a.png: the folder out does not exist".
Result<void> checkOutputFolder(const std::string& path, const ExportWording& wording = {});

// A file an export writes (any type, named with its extension) can be written: no folder, device
// or pipe bears its name, and its folder exists. The refusal (kind File) starts with the path:
// "fig.png: is a folder, not a file".
Result<void> checkOutputFile(const std::string& path, const ExportWording& wording = {});

// The whole check, in this order: a name that is a folder's ("sub", "sub/") is refused as such
// and not given an extension; the name is given ".png" when it has none, then checkImageType and
// checkOutputFile; last the resolution, looked at only for a type that takes one (the export
// dialog offers none for the others) and checked as exportResolution checks it.
Result<ExportTarget> checkExportTarget(const ExportRequest& request, const FigureSettings& figure,
                                       const ExportWording& wording = {});

// Where the figure of a project drawn without a name to write goes: beside the project and named
// after it, in the project's format word ("figs/fig.velquin" -> "figs/fig.png"); `format` empty
// gives the default type. Nothing in the project decides the folder or the name. The file there
// must be a regular file or not exist yet: a link (which would send the figure elsewhere), a
// folder, a device or a pipe is refused with its name (kind File).
Result<std::string> projectFigurePath(const std::string& projectPath, const std::string& format);

// The name an option gives for a file to write, looked at before any file is known (it may still
// hold {fields}). The refusals name the option and quote the name: an empty name or one ending
// in '/' is a wrong command line (kind Usage, "-o: 'figs/' names a folder, not a file"), and a
// folder, a device or a pipe that bears the name already is no file to write (kind File).
Result<void> checkOutputOption(const std::string& option, const std::string& name);

}  // namespace velquin
