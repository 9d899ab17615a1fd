// SPDX-License-Identifier: GPL-3.0-or-later
// A project file comes from anywhere: no text may crash its reader, a project it takes must
// write back to the same text, and nothing it holds may send its figure out of its folder.
#include "FuzzCheck.h"
#include "session/ExportPlan.h"
#include "session/ExportTarget.h"
#include "session/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using velquin::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = "/fuzz/figures/fig.velquin";
    const auto project = velquin::parseProject(text, path, "fig.velquin");
    if (!project) {
        check(!project.error().message().empty());
        return 0;
    }
    // Drawn without -o, its figure goes beside it, in its folder, whatever [export] says.
    if (const auto figure = velquin::projectFigurePath(path, project->exported.format))
        check(velquin::folderOfPath(*figure) == "/fuzz/figures" && velquin::stemOfPath(*figure) == "fig");
    // What was taken is written and read again unchanged.
    const std::string written = velquin::projectText(*project, path);
    const auto again = velquin::parseProject(written, path, "fig.velquin");
    check(static_cast<bool>(again));
    check(velquin::projectText(*again, path) == written);
    return 0;
}
