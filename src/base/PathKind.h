// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace velquin {

// What a name reaches on disk, links followed.
enum class PathKind { Missing, File, Folder, Other };

PathKind pathKind(const std::string& path);

}  // namespace velquin
