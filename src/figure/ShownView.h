// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velquin {

// Whether a new figure shows its own view, keeps where the user navigated with the toolbar (a
// reload of the file), or shows its own view in the axes rectangle the user moved with the
// toolbar (a figure drawn afresh to be saved: the file has the margins the screen showed).
enum class ShownView { Fresh, Kept, KeptMargins };

}  // namespace velquin
