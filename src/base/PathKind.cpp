// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/PathKind.h"

#include <sys/stat.h>

namespace velquin {

PathKind pathKind(const std::string& path)
{
    struct stat info {};
    // stat follows links, so a dangling link is Missing, and so is a path whose lookup fails for
    // lack of permission.
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return PathKind::Missing;
    if (S_ISREG(info.st_mode))
        return PathKind::File;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

}  // namespace velquin
