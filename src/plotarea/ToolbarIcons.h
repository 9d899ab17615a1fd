// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

namespace velquin {

enum class ToolbarIcon { Home, Back, Forward, Pan, Zoom, Margins, Save };

// The desktop theme's icon where it has one, otherwise one drawn here.
QIcon toolbarIcon(ToolbarIcon which);

}  // namespace velquin
